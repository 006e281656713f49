// The progress card and the main screen's keys: the card inside the band above the menu
// squares on every screen, covering nothing; its counts; F T L M R and / doing what their
// buttons do, and nothing while the search field is edited.

#include "tests/main/MainScreenFixture.h"
#include "tests/storage/StoreFixture.h"

#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "study/WallClock.h"
#include "ui/main/ProgressCard.h"
#include "ui/panels/Learn.h"
#include "ui/panels/Match.h"
#include "ui/panels/Review.h"
#include "ui/panels/Test.h"
#include "ui/panels/flash.h"

namespace lexivo::testing {
namespace {

template <class T>
bool isA(const std::shared_ptr<UIView>& view) {
    return std::dynamic_pointer_cast<T>(view) != nullptr;
}

TEST_F(MainScreenTest, TheProgressCardLiesInTheBandAboveTheMenuOnEveryScreenAndCoversNothing) {
    const std::pair<double, double> presets[] = {{375, 667}, {320, 568}, {375, 812},
                                                 {414, 896}, {430, 932}, {768, 1024}};
    for (const auto& [w, h] : presets) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto vc = load(w, h);
        const CGRect card = vc->progressCard->frame();
        EXPECT_GE(card.y, 0);
        EXPECT_GE(card.x, 0);
        EXPECT_LE(CGRectGetMaxX(card), w);
        EXPECT_GE(card.height, 100) << "room for the count, the line and the button";
        for (const auto& view : vc->view()->subviews()) {
            if (view == vc->progressCard || view == vc->mainKeys || view->isHidden()) continue;
            EXPECT_FALSE(CGRectIntersectsRect(card, view->frame())) << "overlaps a view at y " << view->frame().y;
        }
        const CGRect button = vc->progressCard->reviewButton()->frame();
        EXPECT_LE(CGRectGetMaxY(button), card.height);
        resetScreenMetrics();
    }
}

TEST_F(MainScreenTest, TheKeysOpenWhatTheirButtonsOpen) {
    ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{9, 9}));
    const struct {
        const char* typed;
        bool (*opened)(const std::shared_ptr<UIView>&);
    } cases[] = {{"f", isA<flash>}, {"T", isA<lexivo::Test>}, {"l", isA<Learn>}, {"m", isA<Match>}, {"r", isA<Review>}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto vc = load(375, 667);
        const auto before = vc->view()->subviews().size();
        window->textInput(c.typed);
        ASSERT_EQ(vc->view()->subviews().size(), before + 1);
        EXPECT_TRUE(c.opened(vc->view()->subviews().back()));
        window->textInput("f");  // the panel has the keyboard now
        EXPECT_EQ(vc->view()->subviews().size(), before + 1);
    }
}

TEST_F(MainScreenTest, SlashEditsTheSearchFieldWhoseTypingIsNotAKey) {
    auto vc = load(375, 667);
    const auto before = vc->view()->subviews().size();
    window->textInput("/");
    EXPECT_TRUE(vc->SearchField->isFirstResponder());
    window->textInput("t");
    EXPECT_EQ(vc->view()->subviews().size(), before) << "typed into the field, no quiz";
    EXPECT_NE(vc->SearchField->text().find('t'), std::string::npos);
}

// A word failed this morning is due tomorrow by its schedule, yet the review brings it back
// today: the card counts it as due today, not "All done for today".
TEST_F(MainScreenTest, AWordFailedEarlierTodayCountsAsDueToday) {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    storetest::TempDir dir;
    const WallTime morning = *parseUtcTime("2026-12-14T10:00:00Z");
    {
        auto store = ProgressStore::open(dir.path() / ProgressStore::kFileName);
        store->record({"house", morning, StudySource::Review, Grade::Again});
        store->record({"tree", morning, StudySource::Review, Grade::Again});
        store->record({"tree", morning, StudySource::Review, Grade::Good});  // passed since
    }
    ProgressRecorder::Installed recorder(dir.path() / ProgressStore::kFileName,
                                         fixedWallClock(morning + std::chrono::hours(1)));
    NSUserDefaults::standardUserDefaults().setStringForKey("0", Review::kNewWordsPerDayKey);
    auto card = create<ProgressCard>(CGRectMake(0, 0, 300, 120));
    NSUserDefaults::standardUserDefaults().removeObjectForKey(Review::kNewWordsPerDayKey);
    EXPECT_EQ(card->dueLabel()->text(), "1 due today");
    ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
}  // namespace lexivo::testing
