#pragma once
// Asks a context for every record of one entity: no filter, no sort order.

#include <string>

namespace lexivo {

struct NSFetchRequest {
    explicit NSFetchRequest(std::string entity) : entityName(std::move(entity)) {}
    std::string entityName;
};

}  // namespace lexivo
