// The screens and the progress store's one owner: nothing the screen's thread does in a review
// or on the flash cards (reading the cards, turning, grading, taking back, starring) makes an
// SQLite call there, an open review follows progress that changed by other means, and it takes
// the memory the store kept for a grade it had planned from a row that changed under it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/StoreThreadCheck.h"
#include "support/Diagnostics.h"
#include "tests/kit/KitFixture.h"
#include "tests/main/MainScreenFixture.h"
#include "tests/storage/StoreFixture.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/ScriptedRandom.h"
#include "ui/panels/Review.h"
#include "ui/panels/flash.h"

namespace lexivo::testing {
namespace {

const WallTime kMorning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

class ScreenThreadStoreTest : public KitFixture {
protected:
    ScreenThreadStoreTest() {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        testDataDirectory();
        NSUserDefaults::standardUserDefaults().setStringForKey("3", Review::kNewWordsPerDayKey);
    }
    ~ScreenThreadStoreTest() override {
        NSUserDefaults::standardUserDefaults().removeObjectForKey(Review::kNewWordsPerDayKey);
        ::unsetenv("TZ");
        ::tzset();
    }
    std::shared_ptr<Review> openReview() {
        auto panel = create<Review>(CGRectMake(0, 0, 375, 667), ProgressRecorder::current());
        window->addSubview(panel);
        settle();
        return panel;
    }
    // The reads on workers done and their results shown, as headless runs do before each step.
    void settle() {
        waitForBackgroundWork();
        RunLoop::main().runDue();
    }
    std::filesystem::path file() const { return dir_.path() / ProgressStore::kFileName; }

    storetest::TempDir dir_;
    ScopedRandomSource random_{std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{7, 1, 99, 12345})};
    ProgressRecorder::Installed recorder_{file(), fixedWallClock(kMorning)};
    diag::ScopedCapture quiet_;
};

TEST_F(ScreenThreadStoreTest, AReviewAndTheFlashCardsMakeNoStoreCallOnTheScreensThread) {
    ASSERT_TRUE(storetest::openProgressStore(file()));  // a learner's store, left by an earlier run
    recorder_.recorder().flush();
    const NoStoreCallsOnThisThread screen;
    auto review = openReview();
    ASSERT_EQ(review->countLabel()->text(), "3 to review");
    const std::string first = review->wordLabel()->text();
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit3);
    window->tap(review->starButton()->center());
    EXPECT_TRUE(review->starButton()->starred());
    window->tap(review->undoButton()->center());
    EXPECT_EQ(review->wordLabel()->text(), first) << "taken back";
    review->removeFromSuperview();
    auto cards = create<flash>(CGRectMake(0, 0, 375, 667));
    window->addSubview(cards);
    window->keyPress(Key::Asterisk);
    cards->removeFromSuperview();
    settle();
    EXPECT_EQ(screen.calls(), 0u) << "the last: " << screen.lastCall();

    recorder_.recorder().flush();
    auto store = storetest::openProgressStore(file());
    ASSERT_TRUE(store);
    ASSERT_EQ(store->events().size(), 2u);  // the grade (undone) and the card seen
    EXPECT_TRUE(store->events()[0].undone);
    EXPECT_FALSE(store->starredWords().empty());
}

// Another machine's grades taken in by a sync pass: the owner says progress changed, and the
// open review reads its queue again instead of keeping the old one.
TEST_F(ScreenThreadStoreTest, AnOpenReviewFollowsProgressChangedElsewhere) {
    auto review = openReview();
    ASSERT_EQ(review->countLabel()->text(), "3 to review");
    const std::string first = review->wordLabel()->text();
    {
        auto elsewhere = storetest::openProgressStore(file());
        ASSERT_TRUE(elsewhere);
        ASSERT_TRUE(elsewhere->record({first, kMorning - std::chrono::minutes(5), StudySource::Review, Grade::Easy}));
    }
    review->progressChanged();
    settle();
    EXPECT_EQ(review->countLabel()->text(), "2 to review");
    EXPECT_NE(review->wordLabel()->text(), first) << "graded elsewhere: not asked again today";
}

// The card's word graded elsewhere while it was up, before the review heard of it: the store
// grades its own row, not the review's plan, and its owner's word reaches the open review
// through the run loop, so that the Again card still to come is the store's memory.
TEST_F(ScreenThreadStoreTest, AGradeTheStoreKeptOtherwiseReachesTheOpenReview) {
    auto review = openReview();
    const std::string first = review->wordLabel()->text();
    {
        auto elsewhere = storetest::openProgressStore(file());
        ASSERT_TRUE(elsewhere);
        ASSERT_TRUE(elsewhere->record({first, kMorning - std::chrono::minutes(5), StudySource::Review, Grade::Good}));
    }
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit1);  // Again, planned as the word's first grade
    EXPECT_EQ(review->queue().memoryOf(first).reviews, 1) << "the plan, until the owner speaks";
    recorder_.recorder().flush();
    settle();
    auto store = storetest::openProgressStore(file());
    ASSERT_TRUE(store);
    const auto kept = store->word(first);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->reviews, 2);
    EXPECT_EQ(review->queue().memoryOf(first), *kept);
}

}  // namespace
}  // namespace lexivo::testing
