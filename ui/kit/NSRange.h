#pragma once
// A range of text positions. Text fields count them in UTF-16 code units, as their
// delegates expect.

#include <cstddef>

namespace lexivo {

struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

inline NSRange NSMakeRange(std::size_t location, std::size_t length) { return {location, length}; }

}  // namespace lexivo
