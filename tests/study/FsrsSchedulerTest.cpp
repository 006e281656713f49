// The scheduler against the reference values of the algorithm's description (to 4 decimals)
// and against a fixture of histories scheduled by another implementation (tools/fsrs-fixture).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "study/FsrsScheduler.h"
#include "study/WallClock.h"
#include "tests/support/InTimeZone.h"

namespace lexivo {
namespace {

// 2026-12-14 10:00 UTC.
const WallTime kStart = wallTimeFromUnix(1797242400);

WallTime atDay(double day) {
    // Rounding to whole seconds lets a step fall within a day: day 0.25 becomes 21600 s after
    // kStart, still the same day as day 0.
    return kStart + std::chrono::seconds(static_cast<std::int64_t>(std::llround(day * kSecondsPerDay)));
}

// One review and the memory expected right after it. The day counts from kStart, not from the step
// before, while the interval counts from the review itself. In GoodFourTimes each review falls on
// its due day: 2 + 11 = 13, then 13 + 46 = 59.
struct Step {
    Grade grade;
    double day;
    double stability;
    double difficulty;
    int interval;
};

struct ReferenceCase {
    const char* name;
    std::vector<Step> steps;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const ReferenceCase& c, std::ostream* out) { *out << c.name; }
};

class ReferenceTable : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceTable, EachReviewGivesTheReferenceStabilityDifficultyAndInterval) {
    const FsrsScheduler scheduler;
    // A default WordMemory is a word never reviewed. Each result is the input of the next step, so
    // a wrong value early on also shows in the later steps.
    WordMemory word;
    for (const Step& step : GetParam().steps) {
        word = scheduler.review(word, step.grade, atDay(step.day));
        SCOPED_TRACE(testing::Message() << "review on day " << step.day);
        // Half a unit of the fourth decimal, the precision the table is written to.
        EXPECT_NEAR(word.stability, step.stability, 5e-5);
        EXPECT_NEAR(word.difficulty, step.difficulty, 5e-5);
        // The due time keeps the hour of the review; it is not moved to the start of a day.
        EXPECT_EQ(word.due, atDay(step.day) + std::chrono::days(step.interval));
        EXPECT_EQ(word.state, MemoryState::Review);
    }
}

using G = Grade;
// The last argument makes each case's name part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fsrs, ReferenceTable,
    testing::Values(
        ReferenceCase{"GoodFourTimes",
                      {{G::Good, 0, 2.3065, 2.1181, 2},
                       {G::Good, 2, 10.9643, 2.1112, 11},
                       {G::Good, 13, 46.2802, 2.1043, 46},
                       {G::Good, 59, 162.8622, 2.0975, 163}}},
        ReferenceCase{
            "AgainThenGood",
            {{G::Again, 0, 0.2120, 6.4133, 1}, {G::Good, 1, 1.8868, 6.4021, 2}, {G::Good, 3, 6.2692, 6.3909, 6}}},
        ReferenceCase{"EasyTwice", {{G::Easy, 0, 8.2956, 1.0000, 8}, {G::Easy, 8, 65.6242, 1.0000, 66}}},
        ReferenceCase{"HardGoodAgainGood",
                      {{G::Hard, 0, 1.2931, 5.1122, 1},
                       {G::Good, 1, 4.5460, 5.1023, 5},
                       {G::Again, 6, 0.9104, 8.3754, 1},
                       {G::Good, 7, 2.3077, 8.3622, 2}}},
        ReferenceCase{"GoodThenLate", {{G::Good, 0, 2.3065, 2.1181, 2}, {G::Good, 10, 25.1087, 2.1112, 25}}},
        ReferenceCase{"GoodTwiceOnOneDay", {{G::Good, 0, 2.3065, 2.1181, 2}, {G::Good, 0.25, 2.3065, 2.1112, 2}}}),
    [](const testing::TestParamInfo<ReferenceCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(FsrsScheduler, SameDayReviewsFollowTheSameDayFormula) {
    // Computed by hand from S' = S e^(w17 (G - 3 + w18)) S^-w19, for G >= 3 at least S.
    const FsrsScheduler scheduler;
    // All four grades below start from this same memory with S = 2.3065; they are not chained.
    const WordMemory good = scheduler.review({}, Grade::Good, atDay(0));
    struct Case {
        Grade grade;
        double stability;
    };
    // Each grade multiplies S by the same factor: 1.3334 / 0.7751 = 1.7203. Good would thus give
    // 1.3334 * 1.7203 = 2.2938, below S, so the lower bound holds it at 2.3065.
    for (const Case c : {Case{Grade::Again, 0.7751}, Case{Grade::Hard, 1.3334}, Case{Grade::Good, 2.3065},
                         Case{Grade::Easy, 3.9461}}) {
        const WordMemory after = scheduler.review(good, c.grade, atDay(0.5));
        EXPECT_NEAR(after.stability, c.stability, 5e-5) << gradeName(c.grade);
        // A lapse needs only an earlier review, not a new day, so Again half a day later counts as
        // one.
        EXPECT_EQ(after.lapses, c.grade == Grade::Again ? 1 : 0);
    }
}

TEST(FsrsScheduler, CountsReviewsAndLapsesAndKeepsTheirTimes) {
    const FsrsScheduler scheduler;
    WordMemory word = scheduler.review({}, Grade::Again, atDay(0));  // a first Again is no lapse
    EXPECT_EQ(word.lapses, 0);
    word = scheduler.review(word, Grade::Good, atDay(1));
    word = scheduler.review(word, Grade::Again, atDay(3));
    EXPECT_EQ(word.reviews, 3);
    EXPECT_EQ(word.lapses, 1);
    EXPECT_EQ(word.lastReview, atDay(3));
    EXPECT_EQ(word.due, atDay(4));  // Again: the next day at the earliest
}

TEST(FsrsScheduler, IntervalsStayWithinOneDayAndTheMaximum) {
    const FsrsScheduler scheduler;
    // Too small a stability is raised to one day, 2.49 is rounded to the nearest day, and a huge
    // one is cut to the maximum.
    EXPECT_EQ(scheduler.intervalDays(0.001), 1);
    EXPECT_EQ(scheduler.intervalDays(2.49), 2);
    EXPECT_EQ(scheduler.intervalDays(1e9), FsrsScheduler::kMaximumInterval);
    EXPECT_NEAR(scheduler.retrievability(10, 10), 0.9, 1e-12);  // S is where recall falls to 90 %
}

TEST(FsrsScheduler, AReviewDatedBeforeTheLastCountsAsTheSameDay) {
    // A clock set back must not make t negative (R above 1, a NaN from a negative base).
    const FsrsScheduler scheduler;
    const WordMemory word = scheduler.review({}, Grade::Good, atDay(5));
    // The review is dated four days before the last one. Taken as zero days elapsed, a Good leaves
    // S where it was, which the next check relies on.
    const WordMemory earlier = scheduler.review(word, Grade::Good, atDay(1));
    EXPECT_NEAR(earlier.stability, word.stability, 1e-9);
    EXPECT_TRUE(std::isfinite(earlier.difficulty));
}

struct StudyDayCase {
    const char* name;
    const char* zone;
    const char* last;  // UTC
    const char* now;   // UTC
    long days;
    friend void PrintTo(const StudyDayCase& c, std::ostream* out) { *out << c.name; }
};

class StudyDays : public testing::TestWithParam<StudyDayCase> {};

// t counts the 04:00 local boundaries between two reviews, not 24-hour periods.
TEST_P(StudyDays, TCountsTheFourOClockBoundariesBetweenTwoReviews) {
    const StudyDayCase& c = GetParam();
    const InTimeZone zone(c.zone);
    EXPECT_EQ(FsrsScheduler::elapsedDays(*parseUtcTime(c.last), *parseUtcTime(c.now)), c.days);
}

// Madrid: CET-1, summer time from the last Sunday of March at 02:00 (28 March 2027).
constexpr const char* kMadrid = "CET-1CEST,M3.5.0,M10.5.0/3";
INSTANTIATE_TEST_SUITE_P(
    Fsrs, StudyDays,
    testing::Values(
        StudyDayCase{"EveningThenNextMorning", "UTC0", "2027-01-04T23:00:00Z", "2027-01-05T09:00:00Z", 1},
        StudyDayCase{"JustBeforeThenJustAfterFour", "UTC0", "2027-01-05T03:59:00Z", "2027-01-05T04:01:00Z", 1},
        StudyDayCase{"AfterFourThenPastMidnight", "UTC0", "2027-01-04T04:01:00Z", "2027-01-05T03:59:00Z", 0},
        StudyDayCase{"LocalBoundaryNotUtc", "XXX-2", "2027-01-04T21:00:00Z", "2027-01-05T07:00:00Z", 1},
        // 23:00 CET on the 27th to 09:00 CEST on the 28th: nine hours, one boundary.
        StudyDayCase{"SummerTimeNight", kMadrid, "2027-03-27T22:00:00Z", "2027-03-28T07:00:00Z", 1},
        // 05:00 CET to 04:30 CEST the next day: under 23 hours, still one boundary.
        StudyDayCase{"SummerTimeShortDay", kMadrid, "2027-03-27T04:00:00Z", "2027-03-28T02:30:00Z", 1},
        // The autumn night is 25 hours long: 04:30 to 04:10 local is one day.
        StudyDayCase{"WinterTimeLongDay", kMadrid, "2027-10-30T02:30:00Z", "2027-10-31T03:10:00Z", 1},
        StudyDayCase{"ClockSetBack", "UTC0", "2027-01-05T09:00:00Z", "2027-01-03T09:00:00Z", 0}),
    [](const testing::TestParamInfo<StudyDayCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(FsrsScheduler, AnEveningGradeReviewedTheNextMorningIsALaterReviewNotASameDayOne) {
    const InTimeZone zone("UTC0");
    const FsrsScheduler scheduler;
    const WordMemory evening = scheduler.review({}, Grade::Hard, *parseUtcTime("2027-01-04T23:00:00Z"));
    const WordMemory morning = scheduler.review(evening, Grade::Good, *parseUtcTime("2027-01-05T09:00:00Z"));
    // Recall stability at t = 1 (the reference's Hard then Good on day 1), not the same-day one.
    EXPECT_NEAR(morning.stability, 4.5460, 5e-5);
}

struct RetentionCase {
    double retention;
    int goodInterval;  // of the reference's second Good (S 10.9643); 0.5 and 0.99 are clamped
};

TEST(FsrsScheduler, TheDesiredRetentionSetsTheIntervalsWithinItsBounds) {
    const double s = 10.9643;
    for (const RetentionCase c : {RetentionCase{0.9, 11}, RetentionCase{0.8, 36}, RetentionCase{0.97, 2},
                                  RetentionCase{0.5, 102}, RetentionCase{0.99, 2}}) {
        const FsrsScheduler scheduler(FsrsScheduler::kDefaultWeights, c.retention);
        EXPECT_EQ(scheduler.intervalDays(s), c.goodInterval) << c.retention;
    }
}

// One line of the fixture: history, seconds since the start, grade, then the word after it.
struct FixtureLine {
    int history;
    std::int64_t seconds;
    int grade;
    double stability;
    double difficulty;
    int interval;
    int reviews;
    int lapses;
};

std::vector<FixtureLine> readFixture() {
    std::ifstream in(LEXIVO_FSRS_FIXTURE);
    std::vector<FixtureLine> lines;
    std::string text;
    while (std::getline(in, text)) {
        // Blank lines and lines starting with # carry no review.
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        FixtureLine l{};
        fields >> l.history >> l.seconds >> l.grade >> l.stability >> l.difficulty >> l.interval >> l.reviews >>
            l.lapses;
        // The failure does not stop the reading, so one run names each unreadable line.
        if (!fields) ADD_FAILURE() << "unreadable fixture line: " << text;
        lines.push_back(l);
    }
    return lines;
}

TEST(FsrsScheduler, MatchesEveryHistoryOfTheFixture) {
    const auto lines = readFixture();
    // A missing file reads as an empty list, and the loop below would then pass without checking
    // anything.
    ASSERT_GT(lines.size(), 1000u) << "fixture missing: " << LEXIVO_FSRS_FIXTURE;
    const FsrsScheduler scheduler;
    // Keyed by history number, so histories may be interleaved in the fixture as long as each
    // one's own reviews stand in order of time.
    std::map<int, WordMemory> words;
    for (const FixtureLine& l : lines) {
        const WallTime when = kStart + std::chrono::seconds(l.seconds);
        // The first line of a history creates a new word here; the reference stores the result for
        // that history's next line.
        WordMemory& word = words[l.history];
        word = scheduler.review(word, *gradeFromValue(l.grade), when);
        SCOPED_TRACE(testing::Message() << "history " << l.history << " review " << l.reviews);
        // Absolute up to a stability of 100 and relative above it: at 1000 the tolerance is 5e-4.
        // ASSERT ends the test at the first mismatch, since later values of that history build on
        // it.
        ASSERT_NEAR(word.stability, l.stability, 5e-5 * std::max(1.0, l.stability / 100));
        ASSERT_NEAR(word.difficulty, l.difficulty, 5e-5);
        ASSERT_EQ(word.due, when + std::chrono::days(l.interval));
        ASSERT_EQ(word.reviews, l.reviews);
        ASSERT_EQ(word.lapses, l.lapses);
    }
}

}  // namespace
}  // namespace lexivo
