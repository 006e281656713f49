#pragma once
// What the scheduler knows of one word: whether it was ever graded, how stable and how
// difficult its memory is, when it was last graded and when it falls due, and its counts.

#include <optional>

#include "study/WallTime.h"

namespace lexivo {

enum class MemoryState { New = 0, Review = 1 };

struct WordMemory {
    MemoryState state = MemoryState::New;
    double stability = 0;   // days until recall falls to 90 %
    double difficulty = 0;  // 1 to 10
    std::optional<WallTime> lastReview;
    std::optional<WallTime> due;
    int reviews = 0;  // graded reviews
    int lapses = 0;   // Again on a word already in review

    bool operator==(const WordMemory&) const = default;
};

}  // namespace lexivo
