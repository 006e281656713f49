// The stats panel's figures (words by stage, the hardest words, the 30 days ahead and behind)
// and the estimate of the reviews a day a retention brings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "study/FsrsScheduler.h"
#include "study/StudyStats.h"
#include "study/WallClock.h"
#include "study/WorkloadForecast.h"
#include "tests/support/InTimeZone.h"

namespace lexivo {
namespace {

// The text must be a valid UTC time, as the parsed result is dereferenced directly.
WallTime at(const char* utc) { return *parseUtcTime(utc); }

// "w12" (appended, not concatenated: GCC 12 warns wrongly on "w" + string).
std::string wordNumber(int n) {
    std::string name = "w";
    name += std::to_string(n);
    return name;
}

// The memory is filled in by hand and not by the scheduler, so a test can set stability,
// difficulty and due time independently. By default the word is due on 6 January, the day after
// the "now" these tests use.
StudiedWord inReview(std::string english, double stability, double difficulty, int lapses = 0,
                     const char* due = "2027-01-06T10:00:00Z") {
    WordMemory m;
    m.state = MemoryState::Review;
    m.stability = stability;
    m.difficulty = difficulty;
    m.lapses = lapses;
    m.lastReview = at("2027-01-04T10:00:00Z");
    m.due = at(due);
    return {std::move(english), m};
}

TEST(StudyStats, SortsWordsByStageAtSevenAndTwentyOneDaysOfStability) {
    // Holds the time zone for the whole test, so that the study days don't shift with the
    // machine's own zone.
    const InTimeZone zone;
    // The values sit on both sides of each limit: 6.99 is still learning and 7 is young, 20.9 is
    // young and 21 is mature.
    std::vector<StudiedWord> words = {inReview("a", 0.2, 5),  inReview("b", 6.99, 5), inReview("c", 7, 5),
                                      inReview("d", 20.9, 5), inReview("e", 21, 5),   {"seen", WordMemory{}}};
    const ProgressSummary summary = ProgressSummary::of(words, {}, at("2027-01-05T12:00:00Z"));
    const StudyStats s = StudyStats::of(summary, words, 100);
    EXPECT_EQ(s.learning, 2);
    EXPECT_EQ(s.young, 2);
    EXPECT_EQ(s.mature, 1);
    EXPECT_EQ(s.newWords, 95) << "a word only seen is still new";
    // Five words are already studied, more than the catalogue size of 3 given here, so the count
    // stops at 0 and doesn't become -2.
    EXPECT_EQ(StudyStats::of(summary, words, 3).newWords, 0);
}

TEST(StudyStats, TheHardestAreTheTenMostDifficultThenTheMostForgottenThenTheLeastStable) {
    const InTimeZone zone;
    std::vector<StudiedWord> words;
    // Difficulty rises by 0.5 a word, from 1 for w10 to 6.5 for w21.
    for (int i = 0; i < 12; ++i) words.push_back(inReview(wordNumber(10 + i), 10, 1 + i * 0.5));
    // These two tie on difficulty and on lapses, so only stability can order them: 1 comes before
    // 10.
    words.push_back(inReview("tieLapses", 10, 9.9, 3));
    words.push_back(inReview("tieStable", 1, 9.9, 3));
    words.push_back({"never", WordMemory{}});
    const ProgressSummary summary = ProgressSummary::of(words, {}, at("2027-01-05T12:00:00Z"));
    const StudyStats s = StudyStats::of(summary, words, 3000);
    ASSERT_EQ(s.hardest.size(), 10u);
    EXPECT_EQ(s.hardest[0].english, "tieStable");
    EXPECT_EQ(s.hardest[1].english, "tieLapses");
    EXPECT_EQ(s.hardest[2].english, "w21");  // difficulty 6.5
    // After the two ties come eight numbered words, w21 down to w14, whose difficulty is 3.
    EXPECT_EQ(s.hardest[9].english, "w14");
    EXPECT_TRUE(StudyStats::of(summary, {}, 3000).hardest.empty());
}

TEST(StudyStats, TheForecastStartsWithTodayAndItsOverdueWordsAndTheReviewsEndWithToday) {
    const InTimeZone zone;
    // Day 0 is 5 January, so day 29 is 3 February and 4 February falls just outside. The word due
    // on 1 January is added to today's, which makes 2.
    std::vector<StudiedWord> words = {
        inReview("overdue", 2, 5, 0, "2027-01-01T10:00:00Z"), inReview("today", 2, 5, 0, "2027-01-05T20:00:00Z"),
        inReview("tomorrow", 2, 5, 0, "2027-01-06T10:00:00Z"), inReview("last", 2, 5, 0, "2027-02-03T10:00:00Z"),
        inReview("beyond", 2, 5, 0, "2027-02-04T10:00:00Z")};
    // Reviews are counted, not words: both grades of "today" count, the Again too. Here today is
    // the last index, 29, and 7 December is index 0.
    const std::vector<GradedReview> reviews = {{"today", at("2027-01-05T09:00:00Z"), Grade::Good},
                                               {"today", at("2027-01-05T09:05:00Z"), Grade::Again},
                                               {"tomorrow", at("2026-12-07T09:00:00Z"), Grade::Good}};
    const ProgressSummary summary = ProgressSummary::of(words, reviews, at("2027-01-05T12:00:00Z"));
    const StudyStats s = StudyStats::of(summary, words, 3000);
    EXPECT_EQ(s.dueByDay[0], 2);
    EXPECT_EQ(s.dueByDay[1], 1);
    EXPECT_EQ(s.dueByDay[29], 1);
    EXPECT_EQ(s.reviewsByDay[29], 2);
    EXPECT_EQ(s.reviewsByDay[0], 1);  // 29 days before today
}

TEST(WorkloadForecast, MoreRetentionMoreReviewsTheSameWordsTheSameEstimate) {
    const InTimeZone zone;
    const FsrsScheduler scheduler;
    std::vector<StudiedWord> words;
    for (int i = 0; i < 300; ++i) {
        WordMemory m = scheduler.review({}, Grade::Good, at("2027-01-01T10:00:00Z"));
        // Every third word gets a second review, so the estimate works on 100 words with two
        // reviews and 200 with one.
        if (i % 3 == 0) m = scheduler.review(m, Grade::Good, at("2027-01-03T10:00:00Z"));
        words.push_back({wordNumber(i), m});
    }
    const WallTime now = at("2027-01-05T12:00:00Z");
    // The default settings give the baseline that the estimates below are compared with.
    const double at90 = estimatedReviewsPerDay(words, {}, now);
    EXPECT_GT(at90, 0);
    EXPECT_EQ(estimatedReviewsPerDay(words, {}, now), at90) << "seeded: the same words give the same figure";
    EXPECT_GT(estimatedReviewsPerDay(words, {.retention = 0.97}, now), 1.5 * at90);
    EXPECT_LT(estimatedReviewsPerDay(words, {.retention = 0.70}, now), at90);
    // New words taken up add their reviews; none left to take up, none added.
    EXPECT_GT(estimatedReviewsPerDay(words, {.newWordsPerDay = 20, .newWordsLeft = 1000}, now), at90 + 10);
    // The daily allowance alone adds nothing: with no new words left, the estimate must equal the
    // baseline exactly.
    EXPECT_EQ(estimatedReviewsPerDay(words, {.newWordsPerDay = 20, .newWordsLeft = 0}, now), at90);
    // With nothing studied and no new words set, the estimate is exactly 0.
    EXPECT_EQ(estimatedReviewsPerDay({}, {}, now), 0);
}

}  // namespace
}  // namespace lexivo
