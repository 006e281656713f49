// The recorder writes queued events in order, stamped with its clock, and all of them before
// it is gone; events it cannot write are kept, said and written later; a damaged store is set
// aside at the start and said.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "storage/ProgressJournal.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using storetest::TempDir;

const WallTime kMorning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

TEST(ProgressRecorder, EverythingQueuedIsWrittenInOrderBeforeTheRecorderIsGone) {
    TempDir dir;
    const auto file = dir.path() / "Documents" / ProgressStore::kFileName;  // the folder is made
    {
        ProgressRecorder::Installed installed(file, fixedWallClock(kMorning));
        recordStudy("house", StudySource::Review, Grade::Good);
        recordStudy("cat", StudySource::Flash, std::nullopt);
        recordStudy("house", StudySource::Match, Grade::Again);
    }
    EXPECT_EQ(ProgressRecorder::current(), nullptr);
    recordStudy("dog", StudySource::Quiz, Grade::Good);  // none installed: nothing happens

    auto store = storetest::openProgressStore(file);
    ASSERT_TRUE(store);
    const auto events = store->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event.english, "house");
    EXPECT_EQ(events[1].event.grade, std::nullopt);
    EXPECT_EQ(events[2].event.source, StudySource::Match);
    EXPECT_EQ(events[2].event.time, kMorning);
    EXPECT_EQ(store->word("house")->reviews, 2);
}

// Events that cannot be written are kept and said (once) until a later write succeeds; then
// every one of them is in the store, in order, and the reason is gone.
TEST(ProgressRecorder, EventsThatCannotBeWrittenAreKeptSaidAndWrittenOnceTheStoreCanBeHad) {
    TempDir dir;
    const auto folder = dir.path() / "not-a-folder";
    storetest::writeBytes(folder, "x");
    diag::ScopedCapture log;
    int told = 0;
    {
        ProgressRecorder recorder(folder / ProgressStore::kFileName, fixedWallClock(kMorning));
        recorder.setSavingObserver([&told] { ++told; });
        recorder.record("house", StudySource::Review, Grade::Good);
        recorder.recordUndo("house", StudySource::Review);
        recorder.record("cat", StudySource::Review, Grade::Good);
        recorder.flush();
        ASSERT_TRUE(recorder.notSavingReason());
        EXPECT_EQ(told, 1);
        ASSERT_EQ(log.systemLogLines().size(), 1u);
        EXPECT_TRUE(log.systemLogLines()[0].starts_with("Progress is not being saved: ")) << log.systemLogLines()[0];

        std::filesystem::remove(folder);  // the folder can be made now
        recorder.record("dog", StudySource::Quiz, Grade::Good);
        recorder.flush();
        EXPECT_EQ(recorder.notSavingReason(), std::nullopt);
        EXPECT_EQ(told, 2);
    }
    auto store = storetest::openProgressStore(folder / ProgressStore::kFileName);
    ASSERT_TRUE(store);
    const auto events = store->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].undone);
    EXPECT_EQ(events[1].event.english, "cat");
    EXPECT_EQ(events[2].event.english, "dog");
}

TEST(ProgressRecorder, ADamagedStoreIsSetAsideWhenTheRecorderStartsAndSaidWithItsNewName) {
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    storetest::writeBytes(file, std::string(8192, 'x'));
    diag::ScopedCapture log;
    ProgressRecorder recorder(file, fixedWallClock(kMorning));
    recorder.flush();
    const auto aside = recorder.setAsideFile();
    ASSERT_TRUE(aside);
    EXPECT_TRUE(aside->filename().string().starts_with("progress.sqlite.unreadable-")) << *aside;
    EXPECT_EQ(storetest::readBytes(*aside), std::string(8192, 'x'));
    EXPECT_EQ(recorder.notSavingReason(), std::nullopt);

    TempDir fresh;
    ProgressRecorder none(fresh.path() / ProgressStore::kFileName, fixedWallClock(kMorning));
    none.flush();
    EXPECT_EQ(none.setAsideFile(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(fresh.path() / ProgressStore::kFileName)) << "no store before a study";
}

// Another program holding the store's write lock (here: a connection of the test's own in a
// write transaction).
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) : db_(file, SqliteDatabase::Mode::ReadWrite) {
        db_.exec("BEGIN IMMEDIATE");
    }
    void release() {
        if (db_.inTransaction()) db_.exec("ROLLBACK");
    }

private:
    SqliteDatabase db_;
};

std::size_t eventCount(const std::filesystem::path& file) {
    auto store = ProgressStore::open(file);
    return store ? (*store)->events().size() : 0;
}

// A locked store never turns recording off: the events wait, the screen's calls do not, the
// reason is said, and once the lock goes they are written without any new event.
TEST(ProgressRecorder, ALockedStoreKeepsEventsAndWritesThemWhenTheLockGoes) {
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    ASSERT_TRUE(ProgressStore::open(file));
    diag::ScopedCapture log;
    LockHolder lock(file);
    ProgressRecorder recorder(file, fixedWallClock(kMorning));
    for (int i = 0; i < 8; ++i) recorder.record("word" + std::to_string(i), StudySource::Quiz, Grade::Good);
    const auto start = std::chrono::steady_clock::now();
    recorder.flush();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "flush waited for the lock";
    ASSERT_TRUE(recorder.notSavingReason());
    EXPECT_NE(recorder.notSavingReason()->find("another program holds the progress store"), std::string::npos)
        << *recorder.notSavingReason();

    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // a few tries while locked
    lock.release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (eventCount(file) < 8 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(eventCount(file), 8u);
    recorder.flush();
    EXPECT_EQ(recorder.notSavingReason(), std::nullopt);
}

// Answers waiting for a locked store are in the journal, synced, while they wait: a kill then
// loses none. Once written they leave it, and a kill between the two (the journal as it was
// put back) gives each answer once.
TEST(ProgressRecorder, AnswersWaitingForALockedStoreAreInTheJournalUntilWritten) {
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    ASSERT_TRUE(ProgressStore::open(file));
    const ProgressJournal journal(file, dir.path() / "state");
    const auto asKilled = dir.path() / "journal-at-the-kill";
    diag::ScopedCapture log;
    LockHolder lock(file);
    ProgressRecorder recorder(file, fixedWallClock(kMorning), {.journalFallback = dir.path() / "state"});
    recorder.record("house", StudySource::Review, Grade::Good);
    recorder.setStarred("house", true);
    recorder.record("cat", StudySource::Review, Grade::Hard);
    recorder.recordUndo("cat", StudySource::Review);
    recorder.flush();
    const auto waiting = journal.read();
    ASSERT_EQ(waiting.size(), 4u) << "every answer and the star, as they wait";
    for (const auto& write : waiting)
        EXPECT_NE(ProgressJournal::line(write).find("\"id\":\""), std::string::npos) << "with the id the store gets";
    std::filesystem::copy_file(journal.besideStore(), asKilled);

    lock.release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (journal.any() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(journal.any()) << "written, they leave the journal";
    recorder.stop();
    EXPECT_TRUE(recorder.writtenAtStop());
    EXPECT_EQ(eventCount(file), 2u);

    std::filesystem::copy_file(asKilled, journal.besideStore());
    auto store = storetest::openProgressStore(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(journal.takeInto(*store));
    const auto events = store->events();
    ASSERT_EQ(events.size(), 2u) << "taken in once, by id";
    EXPECT_TRUE(events[1].undone);
    EXPECT_EQ(store->starredWords(), (std::vector<std::string>{"house"}));
}

// What cannot be written before the recorder goes (the lock outlives the wait at exit) is kept in
// the journal and said with its number; what does not fit in the waiting list is counted and said too.
TEST(ProgressRecorder, WhatIsNotKeptIsCountedAndSaid) {
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    ASSERT_TRUE(ProgressStore::open(file));
    diag::ScopedCapture log;
    LockHolder lock(file);
    {
        ProgressRecorder recorder(file, fixedWallClock(kMorning), std::chrono::milliseconds(300));
        recorder.record("house", StudySource::Quiz, Grade::Good);
        recorder.flush();
        const std::size_t extra = 5;
        for (std::size_t i = 0; i < ProgressRecorder::kMaxKept + extra - 1; ++i)
            recorder.record("cat", StudySource::Flash, std::nullopt);
        recorder.flush();
        ASSERT_TRUE(recorder.notSavingReason());
        EXPECT_NE(recorder.notSavingReason()->find("5 answers not kept (more than 20000 waiting)"), std::string::npos)
            << *recorder.notSavingReason();
    }
    const auto said = storetest::linesStartingWith(
        log.systemLogLines(), "20000 answers could not be written to " + file.string() +
                                  " (another program held it past the wait at exit); they are kept in " +
                                  ProgressJournal(file).besideStore().string());
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(log.systemLogLines());
    EXPECT_TRUE(said[0].ends_with("; 5 answers were lost: more than 20000 were waiting")) << said[0];
    lock.release();
    EXPECT_EQ(eventCount(file), 0u);
}

}  // namespace
}  // namespace lexivo
