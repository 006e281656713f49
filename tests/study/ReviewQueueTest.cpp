// The review sitting as rules: due words before new ones, the most overdue first, the daily
// limit of new words over two sittings and a new day, Again coming back in the same sitting,
// the learner's order of new words, the daily cap of reviews on a manual clock, taking grades
// back and studying more.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <set>

#include "study/MemoryModel.h"
#include "study/ReviewQueue.h"
#include "study/WallClock.h"
#include "tests/support/InTimeZone.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo {
namespace {

// Tests a review sitting from the outside: each test builds word memories, hands a queue copies of
// them with an order of new words and daily limits, and compares the cards that come up with a
// list worked out by hand. Control goes round one loop: read the current card, grade it, repeat
// until the queue is finished. The queue works on its own memories, so a test that spans sittings
// must copy the graded ones back before building the next queue. Moments are fixed UTC strings,
// never the real clock, and the study day turns at 04:00.
WallTime at(const char* utc) { return *parseUtcTime(utc); }

// Gives "w0" to "w399" for the cap test, names that cannot collide with the fixture's own words.
std::string wordName(int i) {
    std::string name = std::to_string(i);
    return name.insert(0, 1, 'w');
}

// The state a learner would carry from one sitting to the next: the memories by word, and the
// scheduler that makes them. GoogleTest builds a new fixture for each test, so no memory leaks
// from one test into another.
class ReviewQueueTest : public testing::Test {
protected:
    // Declared first so that the zone is set before the other members are built and restored after
    // they are gone. The 04:00 day boundary depends on it.
    InTimeZone zone_;  // UTC, so that a study day starts where the fixtures' times say
    // A word graded Good at `when`: due two days later.
    void learnt(const std::string& english, const char* when) {
        // A word not yet in the map starts from a default memory, so the first call acts as a
        // first review; a second call for the same word would be a later review with a longer
        // interval.
        memories_[english] = scheduler_.review(memories_[english], Grade::Good, at(when));
    }
    // The list comes out in the map's byte order, where "Cuba" stands before "cat". The order in
    // which cards are shown must therefore come from the queue, not from this list.
    std::vector<StudiedWord> words() const {
        std::vector<StudiedWord> list;
        for (const auto& [english, memory] : memories_) list.push_back({english, memory});
        return list;
    }
    // Grades every card alike at one fixed moment until the queue is empty, and returns the words
    // in the order shown. Afterwards memories_ holds the results, ready for the next queue.
    std::vector<std::string> sitting(ReviewQueue& queue, const char* now, Grade grade = Grade::Good) {
        std::vector<std::string> shown;
        while (!queue.finished()) {
            shown.push_back(queue.current());
            const WordGrade graded = queue.grade(grade, at(now));
            // Without this copy the next queue built from words() would see the graded words as
            // they were before, and take up the same new words twice.
            memories_[graded.english] = queue.memoryOf(graded.english);
        }
        return shown;
    }

    FsrsScheduler scheduler_;
    std::map<std::string, WordMemory> memories_;
    // "late" stands among the new words on purpose: where a test has already learnt it, it must
    // come up as a due word and be passed over here; elsewhere it is an ordinary new word.
    const std::vector<std::string> order_ = {"n1", "n2", "n3", "n4", "n5", "late", "n6"};
};

// Today ends at 04:00 on the 15th, so "tonight", due at 23:00 on the 14th, belongs to this
// morning's sitting although its hour has not come, while "tomorrow", due at 10:00 on the 15th,
// does not.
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
    // The count of new words already taken up is passed in by the caller; the queue gets 4 of 4
    // here and so has no room left. The four words themselves are not due before the 16th.
    ReviewQueue second(words(), order_, {.newWordsPerDay = 4, .newTakenUpToday = 4}, at("2026-12-14T18:00:00Z"));
    EXPECT_TRUE(second.finished()) << "the day's new words are done";
    ReviewQueue nextDay(words(), order_, {.newWordsPerDay = 4, .newTakenUpToday = 0}, at("2026-12-15T10:00:00Z"));
    // Four would be allowed, but n1 to n4 now have memories, which leaves three of the order's
    // seven words.
    EXPECT_EQ(sitting(nextDay, "2026-12-15T10:00:00Z"), (std::vector<std::string>{"n5", "late", "n6"}))
        << "n1-n4 are due on the 16th; nothing is taken up twice";
}

// n1 fails as the first card and returns after n2, n3, n4, n5 and late. n5 fails when only late,
// n1 and n6 are left, fewer than five, so it goes to the end. Seven first showings and two repeats
// make 9 reviews, 7 of them not Again.
TEST_F(ReviewQueueTest, AWordGradedAgainComesBackAfterFiveOtherCardsOrAtTheEnd) {
    ReviewQueue queue(words(), order_, {.newWordsPerDay = 7, .newTakenUpToday = 0}, at("2026-12-14T10:00:00Z"));
    std::vector<std::string> shown;
    while (!queue.finished()) {
        const std::string english = queue.current();
        // Must be worked out before the word is added to shown; otherwise no card would count as a
        // first showing and nothing would be graded Again.
        const bool firstTime = std::find(shown.begin(), shown.end(), english) == shown.end();
        shown.push_back(english);
        queue.grade(firstTime && (english == "n1" || english == "n5") ? Grade::Again : Grade::Good,
                    at("2026-12-14T10:00:00Z"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"n1", "n2", "n3", "n4", "n5", "late", "n1", "n6", "n5"}));
    EXPECT_EQ(queue.reviewed(), 9);
    EXPECT_EQ(queue.notAgain(), 7);
}

// Retention changes only how long a stability lasts as an interval: the same review gives 28 days
// at 0.90, 93 at 0.80 and 6 at 0.97. The expected value therefore takes the stability from the
// fixture's scheduler and turns it into days with a scheduler of the tested retention.
TEST_F(ReviewQueueTest, GradeButtonsFollowTheProgramsRetention) {
    learnt("late", "2026-12-01T10:00:00Z");
    const struct {
        double retention;
        int good;
        int easy;
    } cases[] = {{0.90, 28, 50}, {0.80, 93, 167}, {0.97, 6, 11}};  // a Good 13 days after a first Good
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retention);
        MemoryModel model;
        model.retention = c.retention;
        // The model is shared by the whole program, not passed to the queue, so it has to be set
        // before the queue is built and asked.
        setCurrentMemoryModel(model);
        ReviewQueue queue(words(), {}, {}, at("2026-12-14T10:00:00Z"));
        ASSERT_EQ(queue.current(), "late");
        const WallTime now = at("2026-12-14T10:00:00Z");
        const int good = queue.intervalDaysFor(Grade::Good, now), easy = queue.intervalDaysFor(Grade::Easy, now);
        EXPECT_EQ(good, FsrsScheduler(FsrsScheduler::kDefaultWeights, c.retention)
                            .intervalDays(scheduler_.review(memories_["late"], Grade::Good, now).stability));
        EXPECT_EQ(std::pair(good, easy), std::pair(c.good, c.easy));
    }
    // Puts the default model back, since later tests in the same process expect default intervals.
    setCurrentMemoryModel({});
}

TEST_F(ReviewQueueTest, GradeButtonsShowTheIntervalEachGradeWouldGive) {
    ReviewQueue queue(words(), order_, {}, at("2026-12-14T10:00:00Z"));
    const WallTime now = at("2026-12-14T10:00:00Z");
    // The card is n1, a word never reviewed. Asking for an interval is only a preview: all four
    // questions start from the same untouched memory, and the grade is given afterwards.
    EXPECT_EQ(queue.intervalDaysFor(Grade::Again, now), 1);
    EXPECT_EQ(queue.intervalDaysFor(Grade::Hard, now), 1);
    EXPECT_EQ(queue.intervalDaysFor(Grade::Good, now), 2);
    EXPECT_EQ(queue.intervalDaysFor(Grade::Easy, now), 8);
    queue.grade(Grade::Good, now);
    // Good puts n1 two days ahead, so it is not among tomorrow's words.
    EXPECT_EQ(queue.dueTomorrow(now), 0);
    const struct {
        int days;
        const char* text;
    } cases[] = {{1, "1 d"}, {13, "13 d"}, {14, "2 w"}, {59, "8 w"}, {60, "2 mo"}, {364, "12 mo"}, {548, "1.5 y"}};
    // The pairs sit on the edges where the unit changes: 13 days are still days and 14 are weeks,
    // 59 are weeks and 60 are months. Weeks are whole numbers, 59 / 7 = 8.4 giving "8 w", while
    // years keep one decimal, 548 / 365 giving "1.5 y".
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
    // Ordered by each word's last Again: n3 failed first at 09:00 but again at 09:04, after n1 at
    // 09:01, so n1 leads.
    EXPECT_EQ(failed, (std::vector<std::string>{"n1", "n3"}));

    learnt("late", "2026-12-01T10:00:00Z");  // due
    // Both words are due on the 15th at 09:00, after the study day ends, so only bringBackFirst
    // can put them in this sitting. Having memories, they are not new either, and the two new
    // places go to n2 and n4.
    for (const char* word : {"n1", "n3"})
        memories_[word] = scheduler_.review({}, Grade::Again, at("2026-12-14T09:00:00Z"));
    ReviewQueue queue(words(), order_, {.newWordsPerDay = 2, .newTakenUpToday = 0}, afternoon);
    queue.bringBackFirst(failed);
    EXPECT_EQ(sitting(queue, "2026-12-14T15:00:00Z"), (std::vector<std::string>{"n1", "n3", "late", "n2", "n4"}));
}

TEST_F(ReviewQueueTest, AgainSaysTodayTheOtherGradesTheirInterval) {
    const WallTime now = at("2026-12-14T10:00:00Z");
    ReviewQueue queue(words(), order_, {}, now);
    // The schedule says one day for Again, but the card returns within the sitting, so its button
    // must not say "1 d".
    EXPECT_EQ(queue.comesBackText(Grade::Again, now), "today");
    EXPECT_EQ(queue.comesBackText(Grade::Hard, now), "1 d");
    EXPECT_EQ(queue.comesBackText(Grade::Good, now), "2 d");
    EXPECT_EQ(queue.comesBackText(Grade::Easy, now), "8 d");
}

// The cap after a break: 400 overdue words, 200 a day. Each day the words least likely to be
// recalled come first; the rest wait and are all reviewed over the next days.
TEST_F(ReviewQueueTest, TheDailyCapTakesTheLowestRetrievabilityFirstAndSpreadsTheRestOverTheNextDays) {
    const WallTime start = at("2026-11-01T10:00:00Z");
    for (int i = 0; i < 400; ++i) {
        // Stabilities from 1 to 40 days, all last reviewed on the first of the month.
        WordMemory m = scheduler_.review({}, Grade::Good, start);
        // 7919 shares no factor with 400, so the remainders run through 0 to 399 once each, in
        // scattered order, and no two stabilities are equal. For i = 1 the remainder is 319, the
        // stability 32.9 days and the due date 3 December. The longest, 40.9 days, is due on 11
        // December, so all 400 are overdue on the 14th.
        m.stability = 1 + (i * 7919 % 400) / 10.0;
        m.due = start + std::chrono::days(static_cast<int>(m.stability));
        memories_[wordName(i)] = m;
    }
    const ReviewQueue::Limits cap{.newWordsPerDay = 0, .reviewsPerDay = 200};
    ReviewQueue today(words(), {}, cap, at("2026-12-14T10:00:00Z"));
    EXPECT_EQ(today.remaining(), 200u);
    EXPECT_EQ(today.heldBack(), 200);
    double highestShown = 0;
    std::set<std::string> shown;
    while (!today.finished()) {
        shown.insert(today.current());
        // With the same last review for all words, lower stability means lower retrievability, so
        // stability can stand in for it. The value comes from memories_, which this loop leaves
        // ungraded; copying results back here would spoil the comparison below.
        highestShown = std::max(highestShown, memories_[today.current()].stability);
        today.grade(Grade::Good, at("2026-12-14T10:00:00Z"));
    }
    for (const auto& [english, m] : memories_) {
        if (!shown.count(english)) {
            EXPECT_GE(m.stability, highestShown) << english << " held back before a weaker one";
        }
    }

    // Only now are the day's reviews written back, after the check on the old stabilities, so that
    // the next queues see the shown words as no longer due.
    for (const auto& english : shown)
        memories_[english] = scheduler_.review(memories_[english], Grade::Good, at("2026-12-14T10:00:00Z"));
    // The reviews done earlier today count against the cap.
    ReviewQueue later(words(), {}, {.newWordsPerDay = 0, .reviewsPerDay = 200, .reviewsDoneToday = 200},
                      at("2026-12-14T18:00:00Z"));
    EXPECT_TRUE(later.finished());
    // A used-up cap empties the sitting but does not hide the backlog: the 200 words still due are
    // reported as held back.
    EXPECT_EQ(later.heldBack(), 200);
    ReviewQueue nextDay(words(), {}, cap, at("2026-12-15T10:00:00Z"));
    EXPECT_EQ(nextDay.heldBack(), 0);
    const auto rest = sitting(nextDay, "2026-12-15T10:00:00Z");
    EXPECT_EQ(rest.size(), 200u) << "yesterday's reviews are not due again yet";
    for (const auto& english : rest) EXPECT_FALSE(shown.count(english));
}

TEST_F(ReviewQueueTest, UndoBringsBackTheCardItsMemoryAndTheCountsOneGradeAtATime) {
    learnt("late", "2026-12-01T10:00:00Z");
    const WallTime now = at("2026-12-14T10:00:00Z");
    ReviewQueue queue(words(), order_, {.newWordsPerDay = 5}, now);
    const Grade grades[] = {Grade::Again, Grade::Good, Grade::Hard, Grade::Easy, Grade::Again, Grade::Good};
    // What the queue showed just before a grade; undoing that grade must bring back exactly this.
    struct Seen {
        std::string current;
        WordMemory memory;
        std::size_t remaining;
        int reviewed, notAgain;
    };
    std::vector<Seen> before;
    for (const Grade g : grades) {
        before.push_back(
            {queue.current(), queue.memoryOf(queue.current()), queue.remaining(), queue.reviewed(), queue.notAgain()});
        queue.grade(g, now);
    }
    // The limit of 5 took n1 to n5 and "late" already has a memory, so of the two words asked for
    // only n6 can be added.
    EXPECT_EQ(queue.addNewWords(2), 1) << "study more: one new word left in the order";
    // Runs backwards because undo takes off the latest grade first. Added words are not grades, so
    // n6 stays through all six steps and remaining is one higher than in each snapshot.
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        ASSERT_TRUE(queue.canUndo());
        EXPECT_EQ(queue.undo(), it->current);
        EXPECT_EQ(queue.current(), it->current);
        EXPECT_EQ(queue.memoryOf(it->current), it->memory);
        EXPECT_EQ(queue.remaining(), it->remaining + 1) << "the word added by study more stays";
        EXPECT_EQ(queue.reviewed(), it->reviewed);
        EXPECT_EQ(queue.notAgain(), it->notAgain);
    }
    EXPECT_FALSE(queue.canUndo());
    EXPECT_EQ(queue.undo(), std::nullopt);
    EXPECT_EQ(sitting(queue, "2026-12-14T10:00:00Z"),
              (std::vector<std::string>{"late", "n1", "n2", "n3", "n4", "n5", "n6"}));
}

// Two generators with one seed must give the same order and another seed a different one. The
// generators are captured by reference, so each draw moves its own generator on.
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

// Words graded Again twice, or once and difficult: lapses and difficulty as the scheduler left them.
TEST_F(ReviewQueueTest, AChoiceTakesItsWordsAndCountsTheDueWordsItLeavesOut) {
    using Selection = ReviewQueue::Selection;
    learnt("cat", "2026-12-01T10:00:00Z");   // due 12-03, the most overdue
    learnt("Cuba", "2026-12-10T10:00:00Z");  // due 12-12
    learnt("dog", "2026-12-11T10:00:00Z");   // due 12-13
    learnt("deer", "2026-12-13T10:00:00Z");  // due 12-15: not today
    learnt("crow", "2026-12-13T10:00:00Z");  // due 12-15: not today
    const std::vector<std::string> order = {"n1", "car", "dot", "cup", "cow"};
    const WallTime now = at("2026-12-14T10:00:00Z");
    // Each call builds a new queue from the unchanged memories_, so the cases do not affect one
    // another. Good never brings a card back in the sitting, so the loop ends after one showing of
    // each word.
    const auto cards = [&](const Selection& selection, int newWords = 2) {
        ReviewQueue queue(words(), order, {.newWordsPerDay = newWords, .newTakenUpToday = 0}, now, selection);
        std::vector<std::string> shown;
        for (; !queue.finished(); queue.grade(Grade::Good, now)) shown.push_back(queue.current());
        return std::pair(shown, queue.dueElsewhere());
    };
    using Cards = std::pair<std::vector<std::string>, int>;

    // A letter group: its due words (either case), then its new words, up to the day's limit.
    EXPECT_EQ(cards({StudyChoice::letterGroup(2), {}}), (Cards{{"cat", "Cuba", "car", "cup"}, 1}));  // dog left out
    // D has one new word, "dot", though two are allowed; "deer" is not due and so is neither shown
    // nor counted. The 2 left out are "cat" and "Cuba".
    EXPECT_EQ(cards({StudyChoice::letterGroup(3), {}}), (Cards{{"dog", "dot"}, 2}));
    EXPECT_EQ(cards({StudyChoice::letterGroup(24), {}}), (Cards{{}, 3}));  // Z: nothing of it, all due elsewhere

    // Starred: all of them, due or not; the due first, then the soonest due, then the new ones.
    EXPECT_EQ(cards({StudyChoice::starred(), {"crow", "dog", "cow", "n1"}}), (Cards{{"dog", "crow", "n1", "cow"}, 2}));
    // The limit of one new word takes n1, which stands before "cow" in the learner's order. "crow"
    // is not new and does not use up that place.
    EXPECT_EQ(cards({StudyChoice::starred(), {"crow", "cow", "n1"}}, 1), (Cards{{"crow", "n1"}, 3}))
        << "dog unstarred; starred new words keep the day's limit";
    EXPECT_EQ(cards({StudyChoice::starred(), {}}), (Cards{{}, 3}));

    // Everything: as without a choice.
    EXPECT_EQ(cards({}), (Cards{{"cat", "Cuba", "dog", "n1", "car"}, 0}));
}

// A word counts as hard from 2 lapses or from difficulty 8: "almost", with 1 lapse and 7.9, misses
// both. Lapses rank before difficulty, so "thrice" at difficulty 4 comes before "tougher" at 9.5.
// Due dates play no part in the choice, only in the count of words left out.
TEST_F(ReviewQueueTest, TheHardestWordsComeAllTheHardestFirstAndNoNewOnes) {
    const WallTime now = at("2026-12-14T10:00:00Z");
    const auto memory = [](int lapses, double difficulty, const char* due) {
        WordMemory m;
        m.state = MemoryState::Review;
        m.stability = 3;
        m.lapses = lapses;
        m.difficulty = difficulty;
        m.due = at(due);
        return m;
    };
    memories_["easy"] = memory(0, 5, "2026-12-13T10:00:00Z");       // due, not hard
    memories_["twice"] = memory(2, 6, "2026-12-20T10:00:00Z");      // lapses
    memories_["thrice"] = memory(3, 4, "2026-12-20T10:00:00Z");     // more lapses
    memories_["tough"] = memory(0, 8, "2026-12-13T10:00:00Z");      // difficulty, due
    memories_["tougher"] = memory(0, 9.5, "2026-12-25T10:00:00Z");  // higher difficulty
    memories_["almost"] = memory(1, 7.9, "2026-12-13T10:00:00Z");   // neither: due elsewhere
    memories_["new"] = WordMemory{};
    ReviewQueue queue(words(), {"new", "n1"}, {}, now, {StudyChoice::hardest(), {}});
    std::vector<std::string> shown;
    for (; !queue.finished(); queue.grade(Grade::Good, now)) shown.push_back(queue.current());
    EXPECT_EQ(shown, (std::vector<std::string>{"thrice", "twice", "tougher", "tough"}));
    EXPECT_EQ(queue.dueElsewhere(), 2);  // easy, almost: still due for the next sitting
    // The queue still knows words outside the choice, and grading the others leaves their memories
    // as they were.
    EXPECT_EQ(queue.memoryOf("easy"), memories_["easy"]);
}

TEST(StudyChoice, NamesAndLabelsGoBothWays) {
    const struct {
        StudyChoice choice;
        const char* name;
        const char* label;
    } cases[] = {
        {StudyChoice{}, "all", "All words"},
        {StudyChoice::letterGroup(0), "letter:A", "Letter A"},
        {StudyChoice::letterGroup(23), "letter:Y", "Letter Y"},
        {StudyChoice::starred(), "starred", "Starred words"},
        {StudyChoice::hardest(), "hardest", "Hardest words"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.choice.name(), c.name);
        EXPECT_EQ(c.choice.label(), c.label);
        EXPECT_EQ(StudyChoice::fromName(c.name), c.choice) << c.name;
    }
    const auto every = StudyChoice::everyChoice();
    // All, starred and hardest, plus 25 letter groups: X has none, which is why index 23 is Y and
    // 24 is Z.
    ASSERT_EQ(every.size(), 28u);
    EXPECT_EQ(every[0], StudyChoice{});
    EXPECT_EQ(every.back(), StudyChoice::letterGroup(24));
    for (const auto& choice : every) EXPECT_EQ(StudyChoice::fromName(choice.name()), choice) << choice.name();
    // Names must match exactly: one capital letter that has a group, and no label or near spelling
    // in place of a name.
    for (const char* bad : {"", "letter:X", "letter:", "letter:c", "letter:CD", "Starred", "stars"})
        EXPECT_FALSE(StudyChoice::fromName(bad)) << bad;
}

// A stated preference wins whether or not an order was drawn before. Only without one does the
// drawn order decide: it is kept if there is one, and otherwise the learner starts by frequency.
TEST(NewWordOrder, ANewLearnerGetsTheMostUsedFirstAndADrawnOrderStandsUnlessChanged) {
    using Order = ReviewQueue::NewWordOrder;
    const struct {
        std::optional<Order> preference;
        bool hasDrawnOrder;
        Order expected;
    } cases[] = {
        {std::nullopt, false, Order::Frequency},
        {std::nullopt, true, Order::Shuffled},
        {Order::Frequency, true, Order::Frequency},
        {Order::Shuffled, false, Order::Shuffled},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReviewQueue::newWordOrderFor(c.preference, c.hasDrawnOrder), c.expected) << c.hasDrawnOrder;
    EXPECT_EQ(ReviewQueue::newWordOrderFromName("frequency"), Order::Frequency);
    EXPECT_EQ(ReviewQueue::newWordOrderFromName("shuffled"), Order::Shuffled);
    EXPECT_EQ(ReviewQueue::newWordOrderFromName("ownWordsFirst"), Order::OwnWordsFirst);
    EXPECT_FALSE(ReviewQueue::newWordOrderFromName("random"));

    const auto order = ReviewQueue::frequencyOrder();
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 2999u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"you", "I", "the"}));
}

}  // namespace
}  // namespace lexivo
