// Taking a grade back in the progress store: the event stays, marked undone, and the word's
// memory is exactly what it was; reports leave undone grades out. The games' grades of words
// not yet in review are kept as seen only. Files of the previous layout gain the mark.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using std::chrono::days;
using std::chrono::hours;
using storetest::TempDir;

// Exercises a ProgressStore on a real file by recording grades and undos, then comparing its word
// memories, event list and counts with values taken earlier or computed anew. An undo goes through
// the same record call as a grade and sets a mark on an earlier event, so the event list grows
// with grades and seen cards but not with undos. The tests lean on this when they check exact
// event totals. Times are fixed offsets from one noon, so no result depends on the clock.
const WallTime kNoon = wallTimeFromUnix(1797249600);  // 2026-12-14 12:00 UTC

// GoogleTest builds a new fixture for each test, so tests share no file. Stores are locals of the
// test bodies and therefore close before dir_ is destroyed.
class ProgressUndoTest : public testing::Test {
protected:
    // The same path on each call, which lets a test close its store and open the same file again.
    std::filesystem::path file() const { return dir_.path() / ProgressStore::kFileName; }
    std::unique_ptr<ProgressStore> open() { return storetest::openProgressStore(file()); }
    // Builds the request to take a grade back: it carries no grade of its own, and the source says
    // whose grade is meant. The time is that of the undo, not of the grade it takes back.
    static StudyEvent undoOf(const std::string& english, WallTime when, StudySource source = StudySource::Review) {
        StudyEvent undo{english, when, source, std::nullopt};
        undo.undoesLastGrade = true;
        return undo;
    }

    TempDir dir_;
    diag::ScopedCapture log_;
};

// Histories a word may have before the grade that is taken back.
struct History {
    const char* name;
    // Keep the hours ascending and below 120, because the grades under test start five days after
    // noon.
    std::vector<std::pair<int, Grade>> grades;  // (hours after noon, grade)
};

const History kHistories[] = {
    {"new", {}},
    {"graded once", {{0, Grade::Good}}},
    {"with a lapse", {{0, Grade::Good}, {48, Grade::Again}, {72, Grade::Hard}}},
    {"graded the same day", {{0, Grade::Easy}, {3, Grade::Hard}}},
};

TEST_F(ProgressUndoTest, EveryGradeUndoneGivesBackTheMemoryAndCountsBitForBitManyTimesInARow) {
    for (const History& history : kHistories) {
        for (const Grade grade : {Grade::Again, Grade::Hard, Grade::Good, Grade::Easy}) {
            SCOPED_TRACE(std::string(history.name) + ", " + std::string(gradeName(grade)));
            // The previous pass's store was local to the loop body and is already closed, so each
            // history and grade pair starts from an empty file.
            std::filesystem::remove(file());
            auto store = open();
            for (const auto& [after, g] : history.grades)
                ASSERT_TRUE(store->record({"word", kNoon + hours(after), StudySource::Review, g}));
            // For the "new" history there is no memory yet, so the undos must bring back that
            // absence and not a blank memory.
            const auto before = store->word("word");
            const auto reviewsBefore = store->reviews().size();
            const WallTime when = kNoon + days(5);
            const int taken = store->newWordsTakenUpSince(kNoon);
            // Later rounds run on a file that already holds undone events, so an undo must skip
            // those and find the latest grade still standing.
            for (int round = 0; round < 4; ++round) {
                // Once a grade and its undo, then three grades and three undos.
                const int grades = round == 0 ? 1 : 3;
                for (int i = 0; i < grades; ++i)
                    ASSERT_TRUE(store->record({"word", when + hours(i), StudySource::Review, grade}));
                EXPECT_NE(store->word("word"), before);
                // The undos all carry the same time, so it cannot tell them which grade to take:
                // each removes one more, newest first.
                for (int i = 0; i < grades; ++i) ASSERT_TRUE(store->record(undoOf("word", when + hours(5))));
                EXPECT_EQ(store->word("word"), before);
                EXPECT_EQ(store->reviews().size(), reviewsBefore);
                EXPECT_EQ(store->newWordsTakenUpSince(kNoon), taken);
            }
            const auto events = store->events();
            // Ten is one grade in the first round plus three in each of the other three. "with a
            // lapse" thus ends with 13 events: 0 to 2 stand, 3 to 12 are undone.
            ASSERT_EQ(events.size(), history.grades.size() + 10) << "every grade kept";
            for (std::size_t i = 0; i < events.size(); ++i)
                EXPECT_EQ(events[i].undone, i >= history.grades.size()) << "event " << i;
        }
    }
}

TEST_F(ProgressUndoTest, AnUndoTakesBackOnlyItsOwnSourcesGradeAndNothingWhenThereIsNone) {
    auto store = open();
    store->record({"cat", kNoon, StudySource::Quiz, Grade::Good});
    const auto afterQuiz = store->word("cat");
    // Recording still succeeds when there is nothing to take back; the quiz grade must stay,
    // although it is the word's latest.
    ASSERT_TRUE(store->record(undoOf("cat", kNoon + hours(1))));  // no review grade to take back
    EXPECT_EQ(store->word("cat"), afterQuiz);
    ASSERT_TRUE(store->record(undoOf("dog", kNoon + hours(1))));  // a word never studied
    EXPECT_EQ(store->word("dog"), std::nullopt);
    store->record({"cat", kNoon + days(2), StudySource::Review, Grade::Hard});
    store->record({"cat", kNoon + days(2), StudySource::Flash, std::nullopt});
    // The newest event is now the seen card, which has no grade, so the undo has to reach past it
    // to the review's Hard.
    ASSERT_TRUE(store->record(undoOf("cat", kNoon + days(2))));
    EXPECT_EQ(store->word("cat"), afterQuiz);
    // Quiz, review and seen card; the three undos added no event.
    EXPECT_EQ(store->events().size(), 3u);
}

// Grades from every source, seen cards and undos at random over a few words and days; after
// every step the words are what a replay of the events not undone gives.
TEST_F(ProgressUndoTest, AStormOfGradesAndUndosAlwaysEqualsAReplayOfTheEventsNotUndone) {
    const std::vector<std::string> words = {"a", "b", "c", "d"};
    const StudySource sources[] = {StudySource::Review, StudySource::Review, StudySource::Quiz, StudySource::Match,
                                   StudySource::Flash};
    std::mt19937 random(29);
    WallTime now = kNoon;
    // The machine's clock moves with the storm: its grades are never dated ahead of it.
    auto store = storetest::openProgressStore(file(), {.clock = [&now] { return now; }});
    const FsrsScheduler scheduler;
    for (int step = 0; step < 400; ++step) {
        now += std::chrono::minutes(random() % 2000);
        const std::string& english = words[random() % words.size()];
        const StudySource source = sources[random() % std::size(sources)];
        StudyEvent event{english, now, source, std::nullopt};
        if (random() % 3 == 0) event.undoesLastGrade = true;
        else if (source != StudySource::Flash) event.grade = static_cast<Grade>(1 + random() % 4);
        ASSERT_TRUE(store->record(event));

        std::map<std::string, WordMemory> replayed;
        for (const RecordedEvent& e : store->events()) {
            if (e.undone) continue;
            WordMemory& m = replayed[e.event.english];
            if (e.event.grade) m = scheduler.review(m, *e.event.grade, e.event.time);
        }
        std::map<std::string, WordMemory> stored;
        for (const StudiedWord& w : store->words()) stored[w.english] = w.memory;
        ASSERT_EQ(stored, replayed) << "after step " << step;
        std::size_t graded = 0;
        for (const RecordedEvent& e : store->events()) graded += !e.undone && e.event.grade;
        ASSERT_EQ(store->reviews().size(), graded);
    }
}

TEST_F(ProgressUndoTest, TheGamesAndTheQuizGradeOnlyWordsInReviewTheReviewAlsoNewOnes) {
    auto store = open();
    store->record({"known", kNoon - days(3), StudySource::Review, Grade::Good});
    const struct {
        StudySource source;
        const char* english;
        bool graded;
    } cases[] = {
        {StudySource::Match, "fresh", false},    {StudySource::Match, "known", true},
        {StudySource::Quiz, "quizzed", false},   {StudySource::Quiz, "known", true},
        {StudySource::Review, "reviewed", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        const auto after = store->record({c.english, kNoon, c.source, Grade::Hard});
        ASSERT_TRUE(after);
        EXPECT_EQ(after->state == MemoryState::Review, c.graded);
        EXPECT_EQ(store->events().back().event.grade.has_value(), c.graded) << "kept as seen only";
    }
    EXPECT_EQ(store->newWordsTakenUpSince(kNoon - hours(1)), 1) << "reviewed; not the game's nor the quiz's word";
    EXPECT_EQ(store->reviewsOfKnownWordsSince(kNoon - hours(1)), 0) << "the game and the quiz are not the review";
    store->record({"known", kNoon, StudySource::Review, Grade::Good});
    EXPECT_EQ(store->reviewsOfKnownWordsSince(kNoon - hours(1)), 1);
    EXPECT_EQ(store->reviewsOfKnownWordsSince(kNoon + hours(1)), 0);
}

TEST_F(ProgressUndoTest, AFileOfThePreviousLayoutKeepsItsEventsNoneOfThemUndone) {
    {
        auto store = open();
        store->record({"house", kNoon, StudySource::Review, Grade::Good});
    }
    {
        // Back to the previous layout: the mark's column dropped, the version lowered.
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWriteCreate);
        db.exec("ALTER TABLE events DROP COLUMN undone");
        // Of later layouts: the stars, and what syncing keeps.
        db.exec("DROP TABLE starred");
        storetest::backToLayoutBeforeSync(db);
        db.exec("PRAGMA user_version=2");
    }
    auto store = open();
    EXPECT_EQ(store->schemaVersion(), ProgressStore::kSchemaVersion);
    ASSERT_EQ(store->events().size(), 1u);
    EXPECT_FALSE(store->events()[0].undone);
    EXPECT_EQ(store->reviews().size(), 1u);
}

}  // namespace
}  // namespace lexivo
