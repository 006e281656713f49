// The shared word draw: group first, then word, both from the program's random source.

#include "study/WordDraw.h"
#include "ui/kit/ScriptedRandom.h"
#include "vocabulary/WordCatalogue.h"

#include <gtest/gtest.h>

#include <memory>

namespace lexivo {
namespace {

TEST(WordDraw, GroupThenWordEachByRemainder) {
    struct Case {
        std::uint32_t r1, r2;
        std::size_t groups;
        WordPosition expected;
        const char* english;
    };
    const Case cases[] = {
        {0, 0, 25, {0, 0}, "abandon"}, {24, 0, 25, {24, 0}, "zone"},    // Z has one word: every second draw lands on it
        {24, 77, 25, {24, 0}, "zone"}, {24, 5, 24, {0, 5}, nullptr},    // without Z, 24 wraps round to A
        {49, 12, 25, {24, 0}, "zone"}, {16, 12, 25, {16, 0}, nullptr},  // Q has 12 words
    };
    for (const auto& c : cases) {
        auto random = std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{c.r1, c.r2});
        ScopedRandomSource scoped(random);
        const WordPosition drawn = drawWordPosition(c.groups, &randomUInt32);
        EXPECT_EQ(drawn, c.expected) << c.r1 << ", " << c.r2;
        EXPECT_EQ(random->draws(), 2u);
        if (c.english) {
            EXPECT_EQ(drawn.english(), c.english);
        }
        EXPECT_EQ(drawn.spanish(), WordCatalogue::spanishWord(static_cast<std::size_t>(drawn.group),
                                                              static_cast<std::size_t>(drawn.word)));
    }
}

}  // namespace
}  // namespace lexivo
