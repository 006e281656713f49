// The numbers of `lexivo stats`: counts of words by state and due day, reviews by day and
// grade, retention, the streak, all on the learner's days that start at 04:00 local time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "study/FsrsScheduler.h"
#include "study/ProgressSummary.h"
#include "study/WallClock.h"
#include "tests/support/InTimeZone.h"

namespace lexivo {
namespace {

WallTime at(const char* utc) { return *parseUtcTime(utc); }

TEST(StudyDay, ADayStartsAtFourInTheMorningLocalTime) {
    InTimeZone zone("XXX-2");  // UTC+2
    using namespace std::chrono;
    const StudyDay dec14 = sys_days(2026y / December / 14);
    EXPECT_EQ(studyDayOf(at("2026-12-14T01:59:59Z")), dec14 - days(1));  // 03:59:59 local
    EXPECT_EQ(studyDayOf(at("2026-12-14T02:00:00Z")), dec14);            // 04:00 local
    EXPECT_EQ(studyDayOf(at("2026-12-14T23:30:00Z")), dec14);            // 01:30 local the next date
    EXPECT_EQ(startOfStudyDay(dec14), at("2026-12-14T02:00:00Z"));
}

// On the days the clocks change the day still starts at 04:00 on the wall clock, and every
// moment falls in the one day whose start it follows.
TEST(StudyDay, SummerTimeDaysStartAtFourOnTheWallClock) {
    InTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");  // clocks go forward 29 March, back 25 October 2026
    using namespace std::chrono;
    const StudyDay mar29 = sys_days(2026y / March / 29);
    const StudyDay oct25 = sys_days(2026y / October / 25);
    struct Case {
        const char* utc;
        StudyDay day;
        const char* local;
    };
    const Case cases[] = {
        {"2026-03-29T01:59:59Z", mar29 - days(1), "03:59:59 CEST"},
        {"2026-03-29T02:00:00Z", mar29, "04:00 CEST"},
        {"2026-03-29T02:30:00Z", mar29, "04:30 CEST"},
        {"2026-03-30T01:59:59Z", mar29, "03:59:59 CEST the next date"},
        {"2026-10-25T02:30:00Z", oct25 - days(1), "03:30 CET, after the clocks went back"},
        {"2026-10-25T02:59:59Z", oct25 - days(1), "03:59:59 CET"},
        {"2026-10-25T03:00:00Z", oct25, "04:00 CET"},
        {"2026-10-26T02:59:59Z", oct25, "03:59:59 CET the next date"},
    };
    for (const auto& c : cases) {
        const StudyDay day = studyDayOf(at(c.utc));
        EXPECT_EQ(day, c.day) << c.utc << " (" << c.local << ")";
        EXPECT_LE(startOfStudyDay(day), at(c.utc)) << c.utc;
        EXPECT_GT(startOfStudyDay(day + days(1)), at(c.utc)) << c.utc;
    }
    EXPECT_EQ(startOfStudyDay(mar29), at("2026-03-29T02:00:00Z"));
    EXPECT_EQ(startOfStudyDay(oct25), at("2026-10-25T03:00:00Z"));
}

class ProgressSummaryTest : public testing::Test {
protected:
    void review(const std::string& english, const char* when, Grade grade) {
        const WallTime time = at(when);
        WordMemory& memory = memories_[english];
        memory = scheduler_.review(memory, grade, time);
        reviews_.push_back({english, time, grade});
    }
    void seen(const std::string& english, const char* when) {
        (void)when;  // a card only seen leaves a word but no review
        memories_[english];
    }
    ProgressSummary summary(const char* now) const {
        std::vector<StudiedWord> words;
        for (const auto& [english, memory] : memories_) words.push_back({english, memory});
        return ProgressSummary::of(words, reviews_, at(now));
    }

    InTimeZone zone_{"UTC0"};
    FsrsScheduler scheduler_;
    std::map<std::string, WordMemory> memories_;
    std::vector<GradedReview> reviews_;
};

TEST_F(ProgressSummaryTest, NothingStudiedIsAllZeros) {
    const auto s = summary("2026-12-14T10:00:00Z");
    EXPECT_EQ(s.wordsSeen + s.inReview + s.dueToday + s.reviewsToday + s.dayStreak, 0);
    EXPECT_FALSE(s.retention());
}

TEST_F(ProgressSummaryTest, CountsWordsByStateAndDueDay) {
    review("again", "2026-12-14T10:00:00Z", Grade::Again);  // due 12-15 10:00: tomorrow
    review("good", "2026-12-14T10:00:00Z", Grade::Good);    // due 12-16
    review("easy", "2026-12-14T10:00:00Z", Grade::Easy);    // due 12-22
    seen("flash", "2026-12-14T10:00:00Z");
    auto s = summary("2026-12-14T12:00:00Z");
    EXPECT_EQ(s.wordsSeen, 4);
    EXPECT_EQ(s.inReview, 3);
    EXPECT_EQ(s.dueToday, 0);
    EXPECT_EQ(s.dueTomorrow, 1);
    EXPECT_EQ(s.reviewsToday, 3);
    EXPECT_EQ(s.dueByDay[0], 1);
    EXPECT_EQ(s.dueByDay[1], 1);
    EXPECT_EQ(s.dueByDay[7], 1);
    EXPECT_EQ(s.reviewsByDay[29], (std::array<int, 4>{1, 0, 1, 1}));

    s = summary("2026-12-16T05:00:00Z");  // two days on: "again" overdue, "good" due today
    EXPECT_EQ(s.dueToday, 2);
    EXPECT_EQ(s.reviewsToday, 0);
    EXPECT_EQ(s.dayStreak, 0);
    EXPECT_EQ(s.reviewsByDay[27], (std::array<int, 4>{1, 0, 1, 1}));
}

TEST_F(ProgressSummaryTest, MatureWordsHaveThreeWeeksOfStability) {
    review("w", "2026-12-14T10:00:00Z", Grade::Easy);  // 8.3 days
    EXPECT_EQ(summary("2026-12-14T11:00:00Z").mature, 0);
    review("w", "2026-12-22T10:00:00Z", Grade::Easy);  // 65.6 days
    EXPECT_EQ(summary("2026-12-22T11:00:00Z").mature, 1);
}

TEST_F(ProgressSummaryTest, RetentionCountsOnlyReviewsOfWordsAlreadyInReviewOverThirtyDays) {
    review("a", "2026-10-01T10:00:00Z", Grade::Good);
    review("a", "2026-11-01T10:00:00Z", Grade::Again);  // more than 30 days ago: not counted
    review("b", "2026-12-10T10:00:00Z", Grade::Again);  // first reviews: not counted
    review("c", "2026-12-10T10:00:00Z", Grade::Good);
    review("b", "2026-12-11T10:00:00Z", Grade::Hard);
    review("c", "2026-12-12T10:00:00Z", Grade::Again);
    review("a", "2026-12-13T10:00:00Z", Grade::Easy);
    const auto s = summary("2026-12-14T10:00:00Z");
    EXPECT_EQ(s.retentionReviews, 3);
    EXPECT_EQ(s.retainedReviews, 2);
    EXPECT_NEAR(*s.retention(), 2.0 / 3, 1e-12);
}

TEST_F(ProgressSummaryTest, TheStreakCountsDaysInARowAndSurvivesADayNotYetStudied) {
    review("a", "2026-12-10T10:00:00Z", Grade::Good);
    review("b", "2026-12-12T10:00:00Z", Grade::Good);
    review("c", "2026-12-13T03:30:00Z", Grade::Good);  // before 04:00: still the 12th
    review("d", "2026-12-13T22:00:00Z", Grade::Good);
    seen("e", "2026-12-11T10:00:00Z");                        // a card only seen is no review
    EXPECT_EQ(summary("2026-12-14T03:00:00Z").dayStreak, 2);  // still the 13th: 12th and 13th
    EXPECT_EQ(summary("2026-12-14T10:00:00Z").dayStreak, 2);  // the 14th not yet studied
    review("e", "2026-12-14T10:00:00Z", Grade::Again);
    EXPECT_EQ(summary("2026-12-14T11:00:00Z").dayStreak, 3);
    EXPECT_EQ(summary("2026-12-16T11:00:00Z").dayStreak, 0);
}

}  // namespace
}  // namespace lexivo
