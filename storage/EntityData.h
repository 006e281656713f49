#pragma once
// The record that holds the matching game's best time under the key "minTime". It adds no
// behaviour: the program reads and writes it by key.

#include "storage/NSManagedObject.h"

namespace lexivo {

class EntityData : public NSManagedObject {
public:
    using NSManagedObject::NSManagedObject;
};

}  // namespace lexivo
