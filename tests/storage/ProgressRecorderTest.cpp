// The recorder writes queued events in order, stamped with its clock, and all of them before
// it is gone; events it cannot write are kept, said and written later; a damaged store is set
// aside at the start and said.

#include <gtest/gtest.h>

#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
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
        recordStudy("house", StudySource::Quiz, Grade::Good);
        recordStudy("cat", StudySource::Flash, std::nullopt);
        recordStudy("house", StudySource::Match, Grade::Again);
    }
    EXPECT_EQ(ProgressRecorder::current(), nullptr);
    recordStudy("dog", StudySource::Quiz, Grade::Good);  // none installed: nothing happens

    auto store = ProgressStore::open(file);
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
        recorder.record("house", StudySource::Quiz, Grade::Good);
        recorder.recordUndo("house", StudySource::Quiz);
        recorder.record("cat", StudySource::Quiz, Grade::Good);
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
    auto store = ProgressStore::open(folder / ProgressStore::kFileName);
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

}  // namespace
}  // namespace lexivo
