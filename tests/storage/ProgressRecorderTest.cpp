// The recorder writes queued events in order, stamped with its clock, and all of them before
// it is gone; a store it cannot open is said once and the program goes on.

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

TEST(ProgressRecorder, AStoreThatCannotBeOpenedIsReportedOnce) {
    TempDir dir;
    storetest::writeBytes(dir.path() / "not-a-folder", "x");
    diag::ScopedCapture log;
    ProgressRecorder recorder(dir.path() / "not-a-folder" / ProgressStore::kFileName, fixedWallClock(kMorning));
    recorder.record("house", StudySource::Quiz, Grade::Good);
    recorder.record("cat", StudySource::Quiz, Grade::Good);
    recorder.flush();
    ASSERT_EQ(log.systemLogLines().size(), 1u);
    EXPECT_TRUE(log.systemLogLines()[0].starts_with("Going on without the progress store: "))
        << log.systemLogLines()[0];
}

}  // namespace
}  // namespace lexivo
