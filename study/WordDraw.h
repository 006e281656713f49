#pragma once
// The random choice of a word pair that the study panels share: two draws from the program's
// random source, the first picking a letter group among the first `groupCount` groups, the
// second a word of that group, each reduced by remainder. A word of a small group therefore
// comes up more often than one of a large group, and the same pair may come up twice.
//
//     const WordPosition next = drawWordPosition(WordCatalogue::groupCount() - 1, random);  // not Z

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "study/RandomDraw.h"

namespace lexivo {

struct WordPosition {
    std::int64_t group = 0;  // letter group, 0 (A) to 24 (Z)
    std::int64_t word = 0;   // index within the group

    std::string_view english() const;
    std::string_view spanish() const;
    bool operator==(const WordPosition&) const = default;
};

// Draws group then word; groupCount must be at least 1 and at most the catalogue's groups.
WordPosition drawWordPosition(std::size_t groupCount, const RandomDraw& random);

}  // namespace lexivo
