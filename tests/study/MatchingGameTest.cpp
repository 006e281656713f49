// The matching game's rules without views: the shuffle and the draws, the pairing of two taps,
// the pair count, the grades of the words, and the clock and result texts.

#include "study/MatchingGame.h"
#include "ui/kit/ScriptedRandom.h"
#include "ui/kit/SeededRandom.h"
#include "vocabulary/WordCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace lexivo {
namespace {

using Codes = std::vector<std::int64_t>;

// Where an English word stands in the catalogue.
WordPosition positionOf(std::string_view english) {
    // Linear search; the first group and word that match win, both counted from 0.
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
        for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i)
            if (WordCatalogue::englishWord(g, i) == english)
                return {static_cast<std::int64_t>(g), static_cast<std::int64_t>(i)};
    // Records the failure and lets the calling test go on with a default position.
    ADD_FAILURE() << english << " is not in the catalogue";
    return {};
}

// Random numbers that draw these pairs: each is its own remainder (group below 24, word
// below its group's size).
std::vector<std::uint32_t> drawsOf(const std::vector<WordPosition>& pairs) {
    std::vector<std::uint32_t> values;
    for (const auto& p : pairs) {
        // Group before word, the order in which drawPairs() takes its numbers.
        values.push_back(static_cast<std::uint32_t>(p.group));
        values.push_back(static_cast<std::uint32_t>(p.word));
    }
    return values;
}

std::vector<WordPosition> drawnPairs(const MatchingGame& game) {
    std::vector<WordPosition> pairs;
    // The two arrays run in parallel: TextArray holds the group and TextArray2 the word within it,
    // so index k describes pair k + 1.
    for (std::size_t k = 0; k < game.TextArray.size(); ++k) pairs.push_back({game.TextArray[k], game.TextArray2[k]});
    return pairs;
}

TEST(MatchingGameDeal, ShufflesWithTwoDrawsPerSwapThenDrawsEightPairsGroupThenWord) {
    // A draw is reduced modulo the 16 buttons: 21 gives 5 and 17 gives 1. From 1, 10, 2, 20, 3, 30
    // the first swap makes 1, 10, 30, 20, 3, 2 and the second 10, 1, 30, 20, 3, 2, as expected
    // below.
    std::vector<std::uint32_t> values = {2, 21, 17, 0};  // swap positions 2 and 5, then 1 and 0
    // A pair of zeros swaps position 0 with itself, so the padding uses up draws without moving a
    // button.
    values.resize(2 * MatchingGame::kShuffleSwaps, 0);   // the other 98 swaps leave all in place
    // Pairs: 24 wraps round to group 0 (the last group is never drawn), 23 is the last drawn.
    const std::vector<std::uint32_t> pairDraws = {24, 5, 23, 1, 48, 3, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    // The pair draws must follow all the shuffle's draws. Pair 1 is 24 % 24 = 0 with word 5, and
    // pair 3 is 48 % 24 = 0 with word 3. No two pairs clash here, so there is no redraw.
    values.insert(values.end(), pairDraws.begin(), pairDraws.end());
    auto script = std::make_shared<ScriptedRandom>(values);
    // Must be in place before deal(), which draws through randomUInt32.
    ScopedRandomSource scoped(script);

    MatchingGame game(&randomUInt32);
    game.deal();

    EXPECT_EQ(game.intArray, (Codes{10, 1, 30, 20, 3, 2, 4, 40, 5, 50, 6, 60, 7, 70, 8, 80}));
    EXPECT_EQ(game.TextArray, (Codes{0, 23, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(game.TextArray2, (Codes{5, 1, 3, 0, 0, 0, 0, 0}));
    // 200 shuffle draws and 16 pair draws. The script goes on giving numbers past its end, so only
    // this count shows a draw too many.
    EXPECT_EQ(script->draws(), values.size());
    // Code k is the English word of pair k and 10 * k its Spanish one: code 20 is the Spanish side
    // of pair 2.
    EXPECT_EQ(game.wordOf(1), WordCatalogue::englishWord(0, 5));
    EXPECT_EQ(game.wordOf(20), WordCatalogue::spanishWord(23, 1));
    // Only 1 to 8 and their tens stand on the board. 90 and 100 are tens as well, but of pairs 9
    // and 10, which do not exist.
    for (const std::int64_t notOnBoard : {0, 9, 11, 90, -10, 100}) EXPECT_EQ(game.wordOf(notOnBoard), "") << notOnBoard;
}

// A text shared by two pairs would give the player two buttons that look alike, of which only one
// is accepted. A new pair is therefore drawn again if either of its texts stands on either side of
// an earlier pair.
TEST(MatchingGameDeal, NoTextStandsOnButtonsOfTwoDifferentPairs) {
    const WordPosition near = positionOf("near"), close = positionOf("close");  // both "cerca"
    const WordPosition foot = positionOf("foot"), pie = positionOf("pie");      // "pie" is foot's Spanish
    const WordPosition actor = positionOf("actor");                             // "actor" / "actor"
    // These complete each board to eight pairs. Each case keeps at least two pairs of its own, so
    // at most the first six fillers are used and {1, 7} of the last case does not come twice.
    const WordPosition fillers[] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}};
    struct Case {
        const char* what;
        std::vector<WordPosition> draws, kept;
    };
    // In the last case near, foot and actor are kept. Then close repeats "cerca", pie repeats
    // foot's Spanish and near repeats itself, so all three are dropped and {1, 7} becomes the
    // fourth pair.
    const Case cases[] = {
        {"a pair drawn twice", {near, near, foot}, {near, foot}},
        {"one Spanish word for two English ones", {near, close, close, foot}, {near, foot}},
        {"an English word that is another pair's Spanish", {foot, pie, actor}, {foot, actor}},
        {"the same text on both sides of one pair", {actor, near}, {actor, near}},
        {"a clash with any earlier pair, not only the last",
         {near, foot, actor, close, pie, near, {1, 7}},
         {near, foot, actor, {1, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto draws = c.draws;
        auto kept = c.kept;
        // Draws and expectation grow together, so the script ends with the draw that fills the
        // eighth place.
        for (std::size_t i = 0; kept.size() < MatchingGame::kPairs; ++i) {
            draws.push_back(fillers[i]);
            kept.push_back(fillers[i]);
        }
        ScopedRandomSource scoped(std::make_shared<ScriptedRandom>(drawsOf(draws)));
        MatchingGame game(&randomUInt32);
        // Called without the shuffle, so the script needs to hold pair draws only.
        game.drawPairs();
        EXPECT_EQ(drawnPairs(game), kept);
    }
}

TEST(MatchingGameDeal, AnyDealKeepsEveryTextToOnePairAndLeavesOutTheLastGroup) {
    // The cases above use chosen clashes; here the same rule is checked on 400 whole deals, each
    // repeatable from the seed in its message.
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        ScopedRandomSource scoped(std::make_shared<SeededRandom>(seed));
        MatchingGame game(&randomUInt32);
        game.deal();
        ASSERT_EQ(game.TextArray.size(), 8u);
        // Remembers which pair first used a text.
        std::map<std::string_view, std::int64_t> pairOfText;
        for (std::int64_t k = 1; k <= MatchingGame::kPairs; ++k) {
            EXPECT_LT(game.TextArray[k - 1], 24) << "seed " << seed;
            for (const std::int64_t code : {k, 10 * k}) {
                // emplace() keeps the first owner if the text is already there. Finding the same
                // pair again is allowed, because a word such as "actor" reads the same in both
                // languages.
                const auto [it, inserted] = pairOfText.emplace(game.wordOf(code), k);
                EXPECT_TRUE(inserted || it->second == k) << "seed " << seed << ": \"" << it->first << "\"";
            }
        }
        // Sorts a copy: whatever the swaps did, each of the 16 codes must still be there exactly
        // once.
        auto sorted = game.intArray;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (Codes{1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 30, 40, 50, 60, 70, 80})) << "seed " << seed;
    }
}

TEST(MatchingGameDeal, ASourceThatRepeatsItselfStillGivesEightDistinctPairs) {
    // A source that gives only 0 proposes group 0, word 0 each time, so drawing again can never
    // find a second pair.
    auto stuck = std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{0});
    ScopedRandomSource scoped(stuck);
    MatchingGame game(&randomUInt32);
    game.drawPairs();
    EXPECT_EQ(game.TextArray, (Codes{0, 0, 0, 0, 0, 0, 0, 0}));
    // Once the redraws are used up, the next word that clashes with nothing is taken, which here
    // walks through words 0 to 7 of the group.
    EXPECT_EQ(game.TextArray2, (Codes{0, 1, 2, 3, 4, 5, 6, 7}));
    // Two draws per try, and at most kRedrawLimit tries for each of the eight pairs. Without such
    // a bound this deal would not end.
    EXPECT_LE(stuck->draws(), 2u * MatchingGame::kPairs * MatchingGame::kRedrawLimit);
}

struct TapCase {
    std::int64_t first, second;
    bool right;
};

TEST(MatchingGameTap, TheSecondWordMatchesTheFirstOnlyAsItsTranslation) {
    // Two codes match only if one is ten times the other, in either order. 3 with 4 are two
    // English words, 30 with 40 two Spanish ones, and 3 with 40 belong to different pairs.
    const TapCase cases[] = {{3, 30, true},  {30, 3, true},  {3, 4, false}, {30, 40, false},
                             {3, 40, false}, {40, 3, false}, {1, 10, true}, {80, 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        // No deal is needed: tap() judges the codes alone.
        MatchingGame game(&randomUInt32);
        const auto select = game.tap(c.first);
        EXPECT_EQ(select.kind, MatchingGame::TapKind::Select);
        EXPECT_EQ(game.Selected, Codes{c.first});

        const auto second = game.tap(c.second);
        // The second tap empties the selection whether it was right or wrong, so the next tap is a
        // first one again.
        EXPECT_TRUE(game.Selected.empty());
        if (c.right) {
            EXPECT_EQ(second.kind, MatchingGame::TapKind::RightPair);
            // The counter holds the pairs still to be found, starting at 8; a wrong pair leaves it
            // alone.
            EXPECT_EQ(game.counter, 7);
            EXPECT_TRUE(game.isMatched(c.first) && game.isMatched(c.second));

        } else {
            EXPECT_EQ(second.kind, MatchingGame::TapKind::WrongPair);
            // Names the word that was waiting, which is free again from here on.
            EXPECT_EQ(second.released, c.first);
            EXPECT_EQ(game.counter, 8);
            EXPECT_FALSE(game.isMatched(c.first) || game.isMatched(c.second));
        }
        EXPECT_FALSE(second.finished);
    }
}

TEST(MatchingGameTap, AWholeGameEndsWithTheEighthPairAndTakesNoTapAfter) {
    MatchingGame game(&randomUInt32);
    for (std::int64_t k = 1; k <= 8; ++k) {
        // For k = 1, 10 is tried with 2 before 1 is paired with 10. Pair 8 gets no wrong try, as k
        // + 1 would be 9, which is not on the board.
        if (k < 8) {
            // A wrong try first: the word it frees can still be paired.
            EXPECT_EQ(game.tap(10 * k).kind, MatchingGame::TapKind::Select);
            EXPECT_EQ(game.tap(k + 1).kind, MatchingGame::TapKind::WrongPair);
        }
        EXPECT_EQ(game.tap(k).kind, MatchingGame::TapKind::Select);
        const auto last = game.tap(10 * k);
        EXPECT_EQ(last.kind, MatchingGame::TapKind::RightPair);
        // Only the tap that completes the eighth pair reports the end.
        EXPECT_EQ(last.finished, k == 8);
        EXPECT_EQ(game.counter, 8 - k);
    }
    EXPECT_TRUE(game.finished());

    // Matched, unknown and out-of-range codes change nothing.
    for (const std::int64_t code : {1, 10, 8, 80, 0, 9, 11, 90, -3, 1000}) {
        const auto ignored = game.tap(code);
        EXPECT_EQ(ignored.kind, MatchingGame::TapKind::Ignored) << code;
        EXPECT_TRUE(ignored.grades.empty()) << code;
    }
    EXPECT_EQ(game.counter, 0);
}

TEST(MatchingGameTap, AWaitingWordTappedAgainIsNotTaken) {
    MatchingGame game(&randomUInt32);
    game.tap(5);
    // Neither a pair nor a release: the word goes on waiting for its translation.
    EXPECT_EQ(game.tap(5).kind, MatchingGame::TapKind::Ignored);
    EXPECT_EQ(game.Selected, Codes{5});
}

TEST(MatchingGameClock, TicksAddTenthsAndTheClockShowsWholeSeconds) {
    MatchingGame game(&randomUInt32);
    for (int i = 0; i < 10; ++i) game.tick();
    // Adding 0.1 ten times in double arithmetic ends just short of 1, so the exact comparison is
    // meant. Both texts cut the value instead of rounding it, and the clock reaches 00:01 only
    // with the eleventh tick.
    EXPECT_EQ(game.timeCounter, 0.9999999999999999);
    EXPECT_EQ(MatchingGame::clockText(game.timeCounter), "00:00");
    EXPECT_EQ(MatchingGame::resultText(game.timeCounter), "00:00.9");
    game.tick();
    EXPECT_EQ(MatchingGame::clockText(game.timeCounter), "00:01");
}

TEST(MatchingGameClock, ClockAndResultTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 75.3 is stored slightly below its written value and must still show .3, so the cut to tenths
    // may not lose one. Negative values and NaN show as zero. Huge ones are held at 1e12 seconds,
    // which is 16666666666 minutes and 40 seconds.
    const struct {
        double seconds;
        const char* clock;
        const char* result;
    } cases[] = {
        {0, "00:00", "00:00.0"},
        {0.9999999999999999, "00:00", "00:00.9"},
        {59.99, "00:59", "00:59.9"},  // cut, not rounded
        {60, "01:00", "01:00.0"},
        {75.3, "01:15", "01:15.3"},
        {200, "03:20", "03:20.0"},  // what an empty store gives
        {500, "08:20", "08:20.0"},  // a new store's record
        {5999.9, "99:59", "99:59.9"},
        {6000, "100:00", "100:00.0"},  // minutes in full past 99
        {60 * 1234 + 5.5, "1234:05", "1234:05.5"},
        // Whatever a damaged store holds is shown without harm.
        {-4, "00:00", "00:00.0"},
        {nan, "00:00", "00:00.0"},
        {inf, "16666666666:40", "16666666666:40.0"},
        {1e300, "16666666666:40", "16666666666:40.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchingGame::clockText(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(MatchingGame::resultText(c.seconds), c.result) << c.seconds;
    }
}

}  // namespace
}  // namespace lexivo

namespace lexivo {
namespace {

// A dealt game whose pairs are known: pair k's English word is english(k).
class MatchingGameGrades : public testing::Test {
protected:
    // The lambda draws from seeded_ only when it is called, and deal() in the body is the first to
    // do so.
    MatchingGameGrades() : game_([this] { return seeded_(); }) { game_.deal(); }
    std::string english(std::int64_t k) const { return std::string(game_.wordOf(k)); }
    // Taps two words and returns the grades of the second tap, the only one that can complete a
    // pair.
    std::vector<WordGrade> tap(std::int64_t first, std::int64_t second) {
        auto grades = game_.tap(first).grades;
        EXPECT_TRUE(grades.empty()) << "a first tap grades nothing";
        return game_.tap(second).grades;
    }

    // Declared before game_, so it exists before the game that draws from it. The fixed seed deals
    // the same board in each run.
    std::mt19937 seeded_{4};
    MatchingGame game_;
};

TEST_F(MatchingGameGrades, APairFoundWithNoMissIsGoodAfterAMissOfEitherWordHardAndAWrongPairGradesNothing) {
    EXPECT_EQ(tap(1, 10), (std::vector<WordGrade>{{english(1), Grade::Good}}));
    // A miss counts against both words involved: this one marks pair 2 by its Spanish word and
    // pair 3 by its English one. Both are graded Hard when they are found below.
    EXPECT_TRUE(tap(20, 3).empty()) << "a miss grades nothing yet";
    EXPECT_EQ(tap(2, 20), (std::vector<WordGrade>{{english(2), Grade::Hard}}));
    EXPECT_EQ(tap(30, 3), (std::vector<WordGrade>{{english(3), Grade::Hard}})) << "missed on its English word";
    // Two misses for pair 4, once by each of its words. They also mark pairs 5 and 6, which this
    // test does not go on to find.
    tap(4, 50);
    tap(40, 60);
    EXPECT_EQ(tap(4, 40), (std::vector<WordGrade>{{english(4), Grade::Hard}})) << "two misses: still Hard";
    EXPECT_EQ(tap(7, 70), (std::vector<WordGrade>{{english(7), Grade::Good}}));
    // 7 is matched and ignored, so 6 becomes a first tap, which grades nothing either.
    EXPECT_TRUE(tap(7, 6).empty()) << "a matched word is not tapped again";
}

}  // namespace
}  // namespace lexivo
