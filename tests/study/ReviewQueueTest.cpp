// The review sitting as rules: due words before new ones, the most overdue first, the daily
// limit of new words over two sittings and a new day, Again coming back in the same sitting,
// and the learner's order of new words.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <set>

#include "study/ReviewQueue.h"
#include "study/WallClock.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo {
namespace {

WallTime at(const char* utc) { return *parseUtcTime(utc); }

class ReviewQueueTest : public testing::Test {
protected:
    ReviewQueueTest() {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    ~ReviewQueueTest() override {
        ::unsetenv("TZ");
        ::tzset();
    }
    // A word graded Good at `when`: due two days later.
    void learnt(const std::string& english, const char* when) {
        memories_[english] = scheduler_.review(memories_[english], Grade::Good, at(when));
    }
    std::vector<StudiedWord> words() const {
        std::vector<StudiedWord> list;
        for (const auto& [english, memory] : memories_) list.push_back({english, memory});
        return list;
    }
    std::vector<std::string> sitting(ReviewQueue& queue, const char* now, Grade grade = Grade::Good) {
        std::vector<std::string> shown;
        while (!queue.finished()) {
            shown.push_back(queue.current());
            const WordGrade graded = queue.grade(grade, at(now));
            memories_[graded.english] = queue.memoryOf(graded.english);
        }
        return shown;
    }

    FsrsScheduler scheduler_;
    std::map<std::string, WordMemory> memories_;
    const std::vector<std::string> order_ = {"n1", "n2", "n3", "n4", "n5", "late", "n6"};
};

TEST_F(ReviewQueueTest, DueWordsComeFirstTheMostOverdueFirstThenNewWordsInTheLearnersOrder) {
    learnt("late", "2026-12-01T10:00:00Z");      // due 12-03
    learnt("later", "2026-12-10T10:00:00Z");     // due 12-12
    learnt("tomorrow", "2026-12-13T10:00:00Z");  // due 12-15: not today
    learnt("tonight", "2026-12-12T23:00:00Z");   // due 12-14 23:00: still today's
    ReviewQueue queue(words(), order_, {.newWordsPerDay = 3, .newTakenUpToday = 0}, at("2026-12-14T10:00:00Z"));
    EXPECT_EQ(sitting(queue, "2026-12-14T10:00:00Z"),
              (std::vector<std::string>{"late", "later", "tonight", "n1", "n2", "n3"}));
}

TEST_F(ReviewQueueTest, TheDailyLimitOfNewWordsHoldsAcrossSittingsAndRenewsWithTheDay) {
    ReviewQueue first(words(), order_, {.newWordsPerDay = 4, .newTakenUpToday = 0}, at("2026-12-14T10:00:00Z"));
    EXPECT_EQ(sitting(first, "2026-12-14T10:00:00Z"), (std::vector<std::string>{"n1", "n2", "n3", "n4"}));
    ReviewQueue second(words(), order_, {.newWordsPerDay = 4, .newTakenUpToday = 4}, at("2026-12-14T18:00:00Z"));
    EXPECT_TRUE(second.finished()) << "the day's new words are done";
    ReviewQueue nextDay(words(), order_, {.newWordsPerDay = 4, .newTakenUpToday = 0}, at("2026-12-15T10:00:00Z"));
    EXPECT_EQ(sitting(nextDay, "2026-12-15T10:00:00Z"), (std::vector<std::string>{"n5", "late", "n6"}))
        << "n1-n4 are due on the 16th; nothing is taken up twice";
}

TEST_F(ReviewQueueTest, AWordGradedAgainComesBackAfterFiveOtherCardsOrAtTheEnd) {
    ReviewQueue queue(words(), order_, {.newWordsPerDay = 7, .newTakenUpToday = 0}, at("2026-12-14T10:00:00Z"));
    std::vector<std::string> shown;
    while (!queue.finished()) {
        const std::string english = queue.current();
        const bool firstTime = std::find(shown.begin(), shown.end(), english) == shown.end();
        shown.push_back(english);
        queue.grade(firstTime && (english == "n1" || english == "n5") ? Grade::Again : Grade::Good,
                    at("2026-12-14T10:00:00Z"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"n1", "n2", "n3", "n4", "n5", "late", "n1", "n6", "n5"}));
    EXPECT_EQ(queue.reviewed(), 9);
    EXPECT_EQ(queue.notAgain(), 7);
}

TEST_F(ReviewQueueTest, GradeButtonsShowTheIntervalEachGradeWouldGive) {
    ReviewQueue queue(words(), order_, {}, at("2026-12-14T10:00:00Z"));
    const WallTime now = at("2026-12-14T10:00:00Z");
    EXPECT_EQ(queue.intervalDaysFor(Grade::Again, now), 1);
    EXPECT_EQ(queue.intervalDaysFor(Grade::Hard, now), 1);
    EXPECT_EQ(queue.intervalDaysFor(Grade::Good, now), 2);
    EXPECT_EQ(queue.intervalDaysFor(Grade::Easy, now), 8);
    queue.grade(Grade::Good, now);
    EXPECT_EQ(queue.dueTomorrow(now), 0);
    const struct {
        int days;
        const char* text;
    } cases[] = {{1, "1 d"}, {13, "13 d"}, {14, "2 w"}, {59, "8 w"}, {60, "2 mo"}, {364, "12 mo"}, {548, "1.5 y"}};
    for (const auto& c : cases) EXPECT_EQ(ReviewQueue::intervalText(c.days), c.text);
}

// A word failed in the morning is due tomorrow by its schedule, yet comes back first in the
// afternoon's sitting; one failed and then passed, or failed yesterday, does not.
TEST_F(ReviewQueueTest, WordsFailedEarlierTodayComeFirstInALaterSitting) {
    const std::vector<GradedReview> events = {
        {"old", at("2026-12-13T20:00:00Z"), Grade::Again},  // yesterday
        {"n2", at("2026-12-14T03:59:00Z"), Grade::Again},   // still yesterday's learner's day
        {"n3", at("2026-12-14T09:00:00Z"), Grade::Again},       {"n1", at("2026-12-14T09:01:00Z"), Grade::Again},
        {"passed", at("2026-12-14T09:02:00Z"), Grade::Again},   {"passed", at("2026-12-14T09:03:00Z"), Grade::Hard},
        {"n3", at("2026-12-14T09:04:00Z"), Grade::Again},        // failed twice: its last Again counts
        {"tomorrow", at("2026-12-15T04:00:00Z"), Grade::Again},  // the next learner's day
    };
    const WallTime afternoon = at("2026-12-14T15:00:00Z");
    const auto failed = ReviewQueue::failedToday(events, afternoon);
    EXPECT_EQ(failed, (std::vector<std::string>{"n1", "n3"}));

    learnt("late", "2026-12-01T10:00:00Z");  // due
    for (const char* word : {"n1", "n3"})
        memories_[word] = scheduler_.review({}, Grade::Again, at("2026-12-14T09:00:00Z"));
    ReviewQueue queue(words(), order_, {.newWordsPerDay = 2, .newTakenUpToday = 0}, afternoon);
    queue.bringBackFirst(failed);
    EXPECT_EQ(sitting(queue, "2026-12-14T15:00:00Z"), (std::vector<std::string>{"n1", "n3", "late", "n2", "n4"}));
    EXPECT_EQ(memories_["n1"].due, memories_["n3"].due) << "same-day reviews, same history";
}

TEST_F(ReviewQueueTest, AgainSaysTodayTheOtherGradesTheirInterval) {
    const WallTime now = at("2026-12-14T10:00:00Z");
    ReviewQueue queue(words(), order_, {}, now);
    EXPECT_EQ(queue.comesBackText(Grade::Again, now), "today");
    EXPECT_EQ(queue.comesBackText(Grade::Hard, now), "1 d");
    EXPECT_EQ(queue.comesBackText(Grade::Good, now), "2 d");
    EXPECT_EQ(queue.comesBackText(Grade::Easy, now), "8 d");
}

TEST(NewWordOrder, EveryCatalogueWordOnceInAnOrderOfTheSeed) {
    std::mt19937 a(1), b(1), c(2);
    const auto order = ReviewQueue::drawNewWordOrder([&] { return a(); });
    EXPECT_EQ(order, ReviewQueue::drawNewWordOrder([&] { return b(); }));
    EXPECT_NE(order, ReviewQueue::drawNewWordOrder([&] { return c(); }));
    const std::set<std::string> distinct(order.begin(), order.end());
    EXPECT_EQ(distinct.size(), order.size()) << "no word twice";
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
        for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i)
            EXPECT_TRUE(distinct.count(std::string(WordCatalogue::englishWord(g, i))));
}

}  // namespace
}  // namespace lexivo
