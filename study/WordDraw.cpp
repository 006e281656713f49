/*
 * Makes a word pair out of two random numbers and holds it as two indices, which the catalogue
 * turns into English or Spanish text when asked.
 */
#include "study/WordDraw.h"

#include "vocabulary/WordCatalogue.h"

namespace lexivo {

std::string_view WordPosition::english() const {
    return WordCatalogue::englishWord(static_cast<std::size_t>(group), static_cast<std::size_t>(word));
}

std::string_view WordPosition::spanish() const {
    return WordCatalogue::spanishWord(static_cast<std::size_t>(group), static_cast<std::size_t>(word));
}

WordPosition drawWordPosition(std::size_t groupCount, const RandomDraw& random) {
    // Both numbers are drawn before either is reduced, in this order.
    const std::uint32_t r1 = random();
    const std::uint32_t r2 = random();
    WordPosition position;
    position.group = static_cast<std::int64_t>(r1 % groupCount);
    // The group must be reduced first, since the divisor is that group's own size: 17 in a group
    // of 5 words gives word 2.
    position.word = static_cast<std::int64_t>(r2 % WordCatalogue::groupSize(static_cast<std::size_t>(position.group)));
    return position;
}

}  // namespace lexivo
