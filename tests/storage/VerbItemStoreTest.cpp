// The conjugation drill's items in the progress store: recorded, undone and read beside the
// words without being counted as words, and carried by a sync folder to another machine with
// the same memories.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "storage/FolderSync.h"
#include "storage/ProgressReader.h"
#include "storage/ProgressStore.h"
#include "study/VerbItem.h"
#include "study/WallClock.h"
#include "tests/storage/StoreFixture.h"
#include "tests/support/InTimeZone.h"

namespace lexivo {
namespace {

using std::chrono::hours;
using storetest::TempDir;

// Records graded reviews of words and of conjugation items in SQLite stores and checks what comes
// back through three ways out: the store's own queries, a ProgressReader opening the file, and a
// FolderSync between two stores. Times are offsets from this noon, so a test decides which reviews
// fall on the day being read and which on an earlier one. Words and items go in through the same
// record call, and the checks then look for them in separate lists and counts.
const WallTime kNoon = wallTimeFromUnix(1797249600);  // 2026-12-14 12:00 UTC

// An item's key is a plain string built from verb and tense, and it is recorded and read back in
// the same field as a word's English text.
const std::string kTenerPreterito = verbItemKey({"tener", DrillTense::Preterito});
const std::string kHablarPresente = verbItemKey({"hablar", DrillTense::Presente});

class VerbItemStoreTest : public testing::Test {
protected:
    InTimeZone zone_;  // UTC, so that a study day starts where the fixtures' times say
    // The name becomes the file's stem, so "one" gives one.sqlite, a path the reader's test builds
    // again by hand. Stores are locals of the test bodies and are therefore closed before dir_ is
    // destroyed.
    std::unique_ptr<ProgressStore> openStore(const std::string& name) {
        return storetest::openProgressStore(dir_.path() / (name + ".sqlite"));
    }
    // The arguments are ordered differently from the record's fields, where the time comes second.
    // ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed
    // record the calling test goes on.
    static void study(ProgressStore& store, const std::string& key, StudySource source, std::optional<Grade> grade,
                      WallTime time) {
        ASSERT_TRUE(store.record({key, time, source, grade}));
    }
    TempDir dir_;
};

TEST_F(VerbItemStoreTest, ItemsAreKeptBesideTheWordsAndNotCountedAsWords) {
    auto store = openStore("one");
    study(*store, "have", StudySource::Review, Grade::Good, kNoon - hours(48));
    study(*store, kTenerPreterito, StudySource::Verbs, Grade::Good, kNoon);
    study(*store, kHablarPresente, StudySource::Verbs, Grade::Again, kNoon + hours(1));

    ASSERT_EQ(store->words().size(), 1u);
    EXPECT_EQ(store->words()[0].english, "have");
    const auto items = store->verbItems();
    ASSERT_EQ(items.size(), 2u);
    const FsrsScheduler scheduler;
    // The hablar item comes first although it was recorded second.
    EXPECT_EQ(items[0].english, kHablarPresente);
    // An item's memory is what the scheduler makes of its single grade from an empty memory, just
    // as for a word.
    EXPECT_EQ(items[0].memory, scheduler.review({}, Grade::Again, kNoon + hours(1)));
    EXPECT_EQ(items[1].memory, scheduler.review({}, Grade::Good, kNoon));
    // The word was first studied 48 hours before noon, outside the window, so a count of 1 or 2
    // here would mean that items are taken for new words.
    EXPECT_EQ(store->newWordsTakenUpSince(kNoon - hours(1)), 0);
    EXPECT_EQ(store->verbItemsTakenUpSince(kNoon - hours(1)), 2);

    // Taken back, the item is as before it was studied.
    ASSERT_TRUE(store->record({kHablarPresente, kNoon + hours(1), StudySource::Verbs, std::nullopt, true}));
    // The undo names the same key and time as the grade it takes back. That was the item's only
    // grade, so the item disappears from the list and from the count of those taken up.
    ASSERT_EQ(store->verbItems().size(), 1u);
    EXPECT_EQ(store->verbItemsTakenUpSince(kNoon - hours(1)), 1);
    EXPECT_EQ(store->words().size(), 1u);
}

TEST_F(VerbItemStoreTest, TheReaderGivesTheDrillItsItemsAndTheWordsFailedTodayApart) {
    const auto file = dir_.path() / "one.sqlite";
    {
        // The inner scope closes the store before the reader opens the same file.
        auto store = openStore("one");
        study(*store, "house", StudySource::Review, Grade::Good, kNoon - hours(48));
        study(*store, kTenerPreterito, StudySource::Verbs, Grade::Good, kNoon - hours(48));
        study(*store, "house", StudySource::Review, Grade::Good, kNoon);
        study(*store, "have", StudySource::Review, Grade::Again, kNoon);
        study(*store, kTenerPreterito, StudySource::Verbs, Grade::Again, kNoon + hours(1));
        study(*store, kHablarPresente, StudySource::Verbs, Grade::Good, kNoon + hours(1));
    }
    const auto reading = ProgressReader::read(file, kNoon + hours(2));
    ASSERT_TRUE(reading) << reading.error().message;
    const LearnerProgress& p = *reading;
    EXPECT_EQ(p.failedToday, std::vector<std::string>{"have"});
    EXPECT_EQ(p.verbItemsFailedToday, std::vector<std::string>{kTenerPreterito});
    // Only "have" has its first review today; "house" was begun two days earlier.
    EXPECT_EQ(p.newTakenUpToday, 1);
    EXPECT_EQ(p.verbItemsTakenUpToday, 1);  // hablar's presente; tener's was taken up before
    EXPECT_EQ(p.summary.inReview, 2);
    EXPECT_EQ(p.summary.reviewsToday, 4);  // the day's bars count the drill's grades too
    // Each retention its own: house kept, tener's pretérito forgotten.
    EXPECT_EQ(p.summary.retention(), 1.0);
    // "have" was graded today too, but for the first time, so there was no memory to keep or lose
    // and it stays out of the retention.
    EXPECT_EQ(p.summary.retentionReviews, 1);
    EXPECT_EQ(p.verbSummary.inReview, 2);
    EXPECT_EQ(p.verbSummary.reviewsToday, 2);
    EXPECT_EQ(p.verbSummary.retention(), 0.0);
}

TEST_F(VerbItemStoreTest, ASyncFolderCarriesTheItemsWithTheirMemories) {
    auto first = openStore("first");
    auto second = openStore("second");
    const auto folder = dir_.path() / "shared";
    std::filesystem::create_directories(folder);
    study(*first, "have", StudySource::Review, Grade::Good, kNoon - hours(72));
    study(*first, kTenerPreterito, StudySource::Verbs, Grade::Good, kNoon - hours(48));
    study(*first, kTenerPreterito, StudySource::Verbs, Grade::Hard, kNoon);
    study(*second, kHablarPresente, StudySource::Verbs, Grade::Again, kNoon + hours(1));
    // The first store runs twice: its first run can only leave its own reviews in the folder, the
    // second store then takes those and adds its own, and the last run brings hablar's item back
    // to the first.
    for (ProgressStore* store : {first.get(), second.get(), first.get()}) {
        const auto report = FolderSync(*store, folder).run();
        // The message is evaluated only when the check fails, so the empty optional of a good run
        // is not dereferenced.
        EXPECT_FALSE(report.problem) << *report.problem;
        EXPECT_EQ(report.refused, 0);
    }
    const auto mine = first->verbItems(), theirs = second->verbItems();
    // Equal sizes are asserted, not just expected, because the loop indexes both lists with one
    // counter.
    ASSERT_EQ(theirs.size(), mine.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(theirs[i].english, mine[i].english);
        EXPECT_EQ(theirs[i].memory, mine[i].memory) << i;
    }
    EXPECT_EQ(second->words().size(), 1u);
    EXPECT_EQ(first->verbItems().size(), 2u);
}

}  // namespace
}  // namespace lexivo
