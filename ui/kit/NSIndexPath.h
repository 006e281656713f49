#pragma once
// The position of a table row: section and row. Our tables have one section (0).

#include "ui/kit/CGGeometry.h"

namespace lexivo {

struct NSIndexPath {
    NSInteger section = 0;
    NSInteger row = 0;

    static NSIndexPath indexPathForRow(NSInteger row, NSInteger section) { return {section, row}; }
    friend bool operator==(const NSIndexPath&, const NSIndexPath&) = default;
};

}  // namespace lexivo
