// The figures the card, the review's summary and `stats` show come from one plan: a word failed
// earlier today is due today for all of them, the day's cap splits the due words the same way,
// and a starred review counts the starred new words, not the day's allowance.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "study/FsrsScheduler.h"
#include "study/StudyPlan.h"
#include "study/WallClock.h"
#include "tests/support/InTimeZone.h"

namespace lexivo {
namespace {

WallTime at(const char* utc) { return *parseUtcTime(utc); }

std::string wordName(int i) {
    std::string name = std::to_string(i);
    return name.insert(0, 1, 'w');  // not "w" + ...: GCC 12 warns wrongly on it
}

class StudyPlanTest : public testing::Test {
protected:
    InTimeZone zone_;  // UTC, so that a study day starts where the fixtures' times say
    void grade(const std::string& english, Grade g, const char* when) {
        WordMemory& memory = memories_[english];
        memory = scheduler_.review(memory, g, at(when));
    }
    LearnerProgress progress(const char* now) const {
        LearnerProgress p;
        for (const auto& [english, memory] : memories_) p.words.push_back({english, memory});
        p.summary = ProgressSummary::of(p.words, {}, at(now));
        return p;
    }

    FsrsScheduler scheduler_;
    std::map<std::string, WordMemory> memories_;
};

TEST_F(StudyPlanTest, AWordFailedTodayIsDueTodayForTheCardAndForStats) {
    grade("house", Grade::Good, "2026-12-10T10:00:00Z");
    grade("house", Grade::Again, "2026-12-14T09:00:00Z");  // due tomorrow by its schedule
    LearnerProgress p = progress("2026-12-14T10:00:00Z");
    p.failedToday = {"house"};
    const StudyPlan::Settings settings{.newWordsPerDay = 0, .reviewsPerDay = 200, .choice = {}};
    const auto now = at("2026-12-14T10:00:00Z");
    const auto due = StudyPlan::dueFigures(p, settings, now);
    EXPECT_EQ(due.today, 1);
    EXPECT_EQ(StudyPlan::cardFigures(p, settings, now).due, due.today);
    EXPECT_EQ(StudyPlan::reviewQueue(p, settings, {}, now).remaining(), 1u) << "the review shows it";
    EXPECT_EQ(due.tomorrow, 1) << "and tomorrow, as its schedule says";
}

TEST_F(StudyPlanTest, TheCapSplitsTheDueWordsAlikeForTheCardAndStats) {
    for (int i = 0; i < 12; ++i) grade(wordName(i), Grade::Good, "2026-12-01T10:00:00Z");
    const LearnerProgress p = progress("2026-12-14T10:00:00Z");
    const auto now = at("2026-12-14T10:00:00Z");
    const StudyPlan::Settings settings{.newWordsPerDay = 0, .reviewsPerDay = 10, .choice = {}};
    const auto due = StudyPlan::dueFigures(p, settings, now);
    EXPECT_EQ(due.today, 10);
    EXPECT_EQ(due.heldBack, 2);
    const auto card = StudyPlan::cardFigures(p, settings, now);
    EXPECT_EQ(card.due, 10);
    EXPECT_EQ(card.heldBack, 2);
}

TEST_F(StudyPlanTest, AStarredReviewCountsItsStarredNewWordsNotTheDaysAllowance) {
    grade("house", Grade::Good, "2026-12-10T10:00:00Z");  // due
    grade("cat", Grade::Good, "2026-12-10T10:00:00Z");    // due, not starred
    LearnerProgress p = progress("2026-12-14T10:00:00Z");
    p.starred = {"dog", "house"};  // dog never studied
    const auto now = at("2026-12-14T10:00:00Z");
    const StudyPlan::Settings settings{.newWordsPerDay = 20, .reviewsPerDay = 200, .choice = StudyChoice::starred()};
    const auto card = StudyPlan::cardFigures(p, settings, now);
    EXPECT_EQ(card.due, 1);
    EXPECT_EQ(card.newLeft, 1);
    EXPECT_EQ(card.dueElsewhere, 1);
    const ReviewQueue queue = StudyPlan::reviewQueue(p, settings, ReviewQueue::frequencyOrder(), now);
    EXPECT_EQ(static_cast<int>(queue.remaining()), card.due + card.newLeft) << "the review it opens";
}

}  // namespace
}  // namespace lexivo
