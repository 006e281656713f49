// Memory as a fold of the history: a store folds every word again with the model it is opened
// with when its memories were folded with another (an older version's store, a new retention),
// keeps every event as it was, and a model changed back gives the old memories bit for bit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "study/MemoryModel.h"
#include "study/WallClock.h"
#include "tests/storage/StoreFixture.h"
#include "tests/support/InTimeZone.h"

namespace lexivo {
namespace {

using storetest::TempDir;

WallTime at(const char* utc) { return *parseUtcTime(utc); }

std::map<std::string, WordMemory> memories(ProgressStore& store) {
    std::map<std::string, WordMemory> byWord;
    for (auto& word : store.words()) byWord[word.english] = word.memory;
    return byWord;
}

class MemoryFoldTest : public testing::Test {
protected:
    InTimeZone zone_;  // UTC, so that a study day starts where the fixtures' times say
    std::filesystem::path file() const { return dir_.path() / ProgressStore::kFileName; }
    std::unique_ptr<ProgressStore> open(const MemoryModel& model = {}) {
        // A clock past every grade here: none is dated ahead of it.
        return storetest::openProgressStore(file(),
                                            {.clock = fixedWallClock(at("2027-02-01T12:00:00Z")), .model = model});
    }
    // A short history: "cat" graded in the evening and again the next morning, "dog" twice
    // a few days apart with a flash card between, "owl" graded once and taken back.
    void recordHistory(ProgressStore& store) {
        ASSERT_TRUE(store.record({"cat", at("2027-01-04T23:00:00Z"), StudySource::Review, Grade::Hard}));
        ASSERT_TRUE(store.record({"cat", at("2027-01-05T09:00:00Z"), StudySource::Review, Grade::Good}));
        ASSERT_TRUE(store.record({"dog", at("2027-01-01T10:00:00Z"), StudySource::Review, Grade::Good}));
        ASSERT_TRUE(store.record({"dog", at("2027-01-02T10:00:00Z"), StudySource::Flash, std::nullopt}));
        ASSERT_TRUE(store.record({"dog", at("2027-01-03T10:00:00Z"), StudySource::Review, Grade::Again}));
        ASSERT_TRUE(store.record({"owl", at("2027-01-03T11:00:00Z"), StudySource::Review, Grade::Good}));
        StudyEvent undo{"owl", at("2027-01-03T11:00:05Z"), StudySource::Review, std::nullopt};
        undo.undoesLastGrade = true;
        ASSERT_TRUE(store.record(undo));
    }
    // Every event's columns but its memory, in order: what a fold must never change.
    std::vector<std::string> eventRows() {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadOnly);
        auto select = db.prepare(
            "SELECT id || ' ' || english || ' ' || time || ' ' || source || ' ' || ifnull(grade, '-') || ' ' || undone"
            " || ' ' || uid || ' ' || device || ' ' || logged FROM events ORDER BY id");
        std::vector<std::string> rows;
        while (select.step()) rows.push_back(select.columnText(0));
        return rows;
    }

    TempDir dir_;
};

TEST_F(MemoryFoldTest, AStoreOfTheOldVersionIsFoldedAgainOnceWithItsEventsAsTheyWere) {
    recordHistory(*open());
    const auto foldedNow = memories(*open());
    const auto events = eventRows();
    {
        // As the old version left it: no model kept, and "cat"'s morning grade counted as a
        // second review of the same day (its 24-hour count saw 10 hours as no day).
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        db.exec("DROP TABLE memory_model");
        db.exec("PRAGMA user_version=6");
        db.exec("UPDATE words SET stability = 1.2931, due = due - 4 * 86400 WHERE english = 'cat'");
        db.exec("UPDATE events SET stability = 1.2931 WHERE english = 'cat'");
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->schemaVersion(), ProgressStore::kSchemaVersion);
    const auto cat = store->word("cat");
    ASSERT_TRUE(cat);
    EXPECT_NEAR(cat->stability, 4.5460, 5e-5);  // recall at t = 1: Hard, then Good a day later
    EXPECT_EQ(cat->due, at("2027-01-05T09:00:00Z") + std::chrono::days(5));
    EXPECT_EQ(memories(*store), foldedNow);
    const auto catEvents = store->events(at("2027-01-05T09:00:00Z"));
    ASSERT_EQ(catEvents.size(), 1u);
    EXPECT_EQ(catEvents[0].after.stability, cat->stability);
    store.reset();
    EXPECT_EQ(eventRows(), events);

    // Once: the model is kept, and a second open writes nothing.
    SqliteDatabase db(file(), SqliteDatabase::Mode::ReadOnly);
    EXPECT_EQ(db.queryText("SELECT model FROM memory_model"), memoryModelText({}));
    const auto version = db.queryInt64("PRAGMA data_version");
    auto again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->useMemoryModel({}).value_or(-1), 0);
    EXPECT_EQ(db.queryInt64("PRAGMA data_version"), version);
}

TEST_F(MemoryFoldTest, ANewRetentionMovesEveryDueDateAndTheOldOneGivesTheMemoriesBackBitForBit) {
    auto store = open();
    recordHistory(*store);
    const auto before = memories(*store);
    const auto eventsBefore = store->events();

    MemoryModel lower;
    lower.retention = 0.8;
    ASSERT_EQ(store->useMemoryModel(lower).value_or(-1), 3);  // owl too, whose one grade is undone
    const auto cat = store->word("cat");
    ASSERT_TRUE(cat);
    EXPECT_NEAR(cat->stability, 4.5460, 5e-5);  // stability is the history's, whatever the retention
    EXPECT_GT(*cat->due, *before.at("cat").due);
    // The next grade is scheduled with the new retention too.
    const auto next = store->record({"cat", *cat->due, StudySource::Review, Grade::Good});
    ASSERT_TRUE(next);
    EXPECT_EQ(*next->due - *cat->due,
              std::chrono::days(FsrsScheduler(FsrsScheduler::kDefaultWeights, 0.8).intervalDays(next->stability)));
    StudyEvent undo{"cat", *cat->due, StudySource::Review, std::nullopt};
    undo.undoesLastGrade = true;
    ASSERT_TRUE(store->record(undo));

    ASSERT_EQ(store->useMemoryModel({}).value_or(-1), 3);
    EXPECT_EQ(memories(*store), before);
    const auto eventsAfter = store->events();
    ASSERT_EQ(eventsAfter.size(), eventsBefore.size() + 1);  // the grade taken back stays, undone
    for (std::size_t i = 0; i < eventsBefore.size(); ++i) EXPECT_EQ(eventsAfter[i].after, eventsBefore[i].after) << i;
}

TEST_F(MemoryFoldTest, ARecorderFoldsOnItsOwnThreadAndAReadAfterItsFlushSeesTheNewModel) {
    recordHistory(*open());
    const auto dueBefore = open()->word("cat")->due;
    ProgressRecorder recorder(file(), [] { return at("2027-01-05T12:00:00Z"); });
    recorder.flush();
    MemoryModel higher;
    higher.retention = 0.97;
    recorder.useMemoryModel(higher);
    recorder.record("dog", StudySource::Review, Grade::Good);
    recorder.flush();
    auto store = open(higher);
    ASSERT_TRUE(store);
    EXPECT_LT(*store->word("cat")->due, *dueBefore);
    SqliteDatabase db(file(), SqliteDatabase::Mode::ReadOnly);
    EXPECT_EQ(db.queryText("SELECT model FROM memory_model"), memoryModelText(higher));
    EXPECT_EQ(store->word("dog")->reviews, 3);
}

TEST(MemoryModelText, GivesTheSameModelBackAndRefusesAnythingElse) {
    MemoryModel model;
    model.weights[3] = 1.0 / 3;
    model.retention = 0.85;
    EXPECT_EQ(memoryModelFromText(memoryModelText(model)), model);
    for (const char* bad : {"", "1 2 3", "nan 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 0.9",
                            "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 0.9 extra"})
        EXPECT_FALSE(memoryModelFromText(bad)) << bad;
}

}  // namespace
}  // namespace lexivo
