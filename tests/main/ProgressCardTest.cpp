// The progress card and the main screen's keys: the card inside the band above the menu
// squares on every screen, covering nothing, and the settings gear beside the squares likewise;
// what the card says to do on day 0, with words due, after the day's work and past the day's
// cap; work not kept said on it; F T L M R , and / doing what their buttons do, and nothing
// while the search field is edited.

#include <chrono>
#include <thread>

#include "tests/main/MainScreenFixture.h"
#include "tests/storage/StoreFixture.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/StudyPreferences.h"
#include "study/WallClock.h"
#include "tests/storage/StoreFixture.h"
#include "ui/main/ProgressCard.h"
#include "ui/panels/Learn.h"
#include "ui/panels/Match.h"
#include "ui/panels/Review.h"
#include "ui/panels/Settings.h"
#include "ui/panels/Stats.h"
#include "ui/panels/Test.h"
#include "ui/panels/Verbs.h"
#include "ui/panels/flash.h"

namespace lexivo::testing {
namespace {

std::string wordName(int i) {
    std::string name = std::to_string(i);
    return name.insert(0, 1, 'w');
}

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

        const CGRect gear = vc->settingsButton->frame();
        EXPECT_GE(gear.x, 0);
        EXPECT_GE(gear.y, 0);
        EXPECT_LE(CGRectGetMaxX(gear), w);
        EXPECT_GE(gear.width, 26) << "big enough to tap";
        for (const auto& view : vc->view()->subviews()) {
            if (view == vc->settingsButton || view == vc->mainKeys) continue;
            EXPECT_FALSE(CGRectIntersectsRect(gear, view->frame()))
                << "the gear overlaps a view at y " << view->frame().y;
        }
        resetScreenMetrics();
    }
}

TEST_F(MainScreenTest, TheGearAndTheCommaKeyOpenTheSettings) {
    for (const bool byKey : {false, true}) {
        auto vc = load(375, 667);
        const auto before = vc->view()->subviews().size();
        if (byKey) window->keyPress(Key::Comma);
        else tapCentreOf(*vc->settingsButton);
        ASSERT_EQ(vc->view()->subviews().size(), before + 1);
        EXPECT_TRUE(isA<Settings>(vc->view()->subviews().back()));
    }
}

TEST_F(MainScreenTest, ATapOnTheProgressCardsLinesOpensTheStatsAndItsReviewButtonTheReview) {
    auto vc = load(375, 667);
    const auto before = vc->view()->subviews().size();
    tapCentreOf(*vc->progressCard->dueLabel());
    ASSERT_EQ(vc->view()->subviews().size(), before + 1);
    EXPECT_TRUE(isA<Stats>(vc->view()->subviews().back()));
    vc = load(375, 667);
    tapCentreOf(*vc->progressCard->reviewButton());
    EXPECT_TRUE(isA<Review>(vc->view()->subviews().back()));
}

TEST_F(MainScreenTest, TheKeysOpenWhatTheirButtonsOpen) {
    ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{9, 9}));
    const struct {
        const char* typed;
        bool (*opened)(const std::shared_ptr<UIView>&);
    } cases[] = {{"f", isA<flash>},  {"T", isA<lexivo::Test>}, {"l", isA<Learn>}, {"m", isA<Match>},
                 {"r", isA<Review>}, {",", isA<Settings>},     {"v", isA<Verbs>}, {"i", isA<Stats>}};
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

TEST_F(MainScreenTest, WithAChoiceTheCardCountsItsWordsAndTheDueWordsLeftOut) {
    storetest::TempDir dir;
    const WallTime morning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC
    ProgressRecorder::Installed recorder(dir.path() / ProgressStore::kFileName, fixedWallClock(morning));
    {
        auto store = storetest::openProgressStore(dir.path() / ProgressStore::kFileName);
        for (const char* word : {"cat", "dog", "cow", "deer"})
            store->record({word, morning - std::chrono::days(5), StudySource::Review, Grade::Good});
        store->setStarred("cow", true);
        store->setStarred("horse", true);  // never studied
    }
    auto& prefs = NSUserDefaults::standardUserDefaults();
    const struct {
        const char* choice;
        const char* due;
        const char* detail;
    } cases[] = {
        {"all", "24 to review", "new: 20 \u00b7 learnt: 0 \u00b7 0 days in a row"},
        {"letter:C", "Letter C: 22", "new: 20 \u00b7 +2 due in other words"},
        // The starred review brings cow and the starred new horse, not the day's allowance.
        {"starred", "Starred words: 2", "new: 1 \u00b7 +3 due in other words"},
        {"hardest", "All done for today \u00b7 next tomorrow", "new: 0 \u00b7 +4 due in other words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        prefs.setStringForKey(c.choice, Review::kStudyChoiceKey);
        auto card = create<ProgressCard>(CGRectMake(0, 0, 335, 150), ProgressRecorder::current());
        settle();
        EXPECT_EQ(card->dueLabel()->text(), c.due);
        EXPECT_EQ(card->detailLabel()->text(), c.detail);
    }
    prefs.removeObjectForKey(Review::kStudyChoiceKey);
}

// A main screen over a progress store of its own, on a fixed wall clock at 10:00 UTC.
class ProgressCardTest : public MainScreenTest {
protected:
    static constexpr std::int64_t kMorning = 1797242400;  // 2026-12-14 10:00 UTC
    ProgressCardTest() {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    ~ProgressCardTest() override {
        for (const char* key : {StudyPreferences::kReviewsPerDayKey, StudyPreferences::kNewWordsPerDayKey})
            NSUserDefaults::standardUserDefaults().removeObjectForKey(key);
        ::unsetenv("TZ");
        ::tzset();
    }
    std::filesystem::path storeFile() const { return dir_.path() / ProgressStore::kFileName; }
    // Records straight into the store, `daysAgo` days before this morning.
    void record(const std::string& english, StudySource source, std::optional<Grade> grade, int daysAgo) {
        auto store = storetest::openProgressStore(storeFile());
        ASSERT_TRUE(store);
        store->record({english, wallTimeFromUnix(kMorning) - std::chrono::days(daysAgo), source, grade});
    }
    std::pair<std::string, std::string> lines(const std::shared_ptr<ViewController>& vc) {
        settle();  // the figures read on a worker
        return {vc->progressCard->dueLabel()->text(), vc->progressCard->detailLabel()->text()};
    }

    storetest::TempDir dir_;
};

TEST_F(ProgressCardTest, TheCardSaysWhatTheReviewWouldGiveNow) {
    using Lines = std::pair<std::string, std::string>;
    ProgressRecorder::Installed recorder(storeFile(), fixedWallClock(wallTimeFromUnix(kMorning)));
    EXPECT_EQ(lines(load(375, 667)), (Lines{"20 new words", "new: 20 \u00b7 learnt: 0 \u00b7 0 days in a row"}));

    // A matching game on words not yet in review spends none of them.
    for (const char* english : {"house", "cat", "dog"}) record(english, StudySource::Match, Grade::Good, 0);
    EXPECT_EQ(lines(load(375, 667)).second, "new: 20 \u00b7 learnt: 0 \u00b7 0 days in a row");

    // Fifteen words learnt three days ago are due: with the twenty new ones, 35.
    for (int i = 0; i < 15; ++i) record(wordName(i), StudySource::Review, Grade::Good, 3);
    EXPECT_EQ(lines(load(375, 667)), (Lines{"35 to review", "new: 20 \u00b7 learnt: 0 \u00b7 0 days in a row"}));

    // A cap of ten reviews a day holds five back.
    NSUserDefaults::standardUserDefaults().setIntegerForKey(10, StudyPreferences::kReviewsPerDayKey);
    EXPECT_EQ(lines(load(375, 667)),
              (Lines{"30 to review", "5 held back \u00b7 new: 20 \u00b7 learnt: 0 \u00b7 0 days in a row"}));
    NSUserDefaults::standardUserDefaults().removeObjectForKey(StudyPreferences::kReviewsPerDayKey);

    // The day's work done: what comes next, and the second line kept.
    for (int i = 0; i < 15; ++i) record(wordName(i), StudySource::Review, Grade::Good, 0);
    NSUserDefaults::standardUserDefaults().setIntegerForKey(0, StudyPreferences::kNewWordsPerDayKey);
    const auto done = lines(load(375, 667));
    EXPECT_TRUE(done.first.starts_with("All done for today \u00b7 next in ")) << done.first;
    EXPECT_EQ(done.second, "new: 0 \u00b7 learnt: 0 \u00b7 1 day in a row");
}

// Forms of the verb drill due today follow the review's figures on the first line; its new
// forms, not yet due, wait in the drill and are not counted there.
TEST_F(ProgressCardTest, TheVerbDrillsDueFormsFollowTheReviewsLine) {
    ProgressRecorder::Installed recorder(storeFile(), fixedWallClock(wallTimeFromUnix(kMorning)));
    NSUserDefaults::standardUserDefaults().setIntegerForKey(0, StudyPreferences::kNewWordsPerDayKey);
    record("have", StudySource::Review, Grade::Good, 0);
    EXPECT_TRUE(lines(load(375, 667)).first.ends_with("next in 2 days")) << "new forms wait in the drill";
    record(verbItemKey({"tener", DrillTense::Presente}), StudySource::Verbs, Grade::Good, 3);
    record(verbItemKey({"tener", DrillTense::Futuro}), StudySource::Verbs, Grade::Good, 3);
    EXPECT_TRUE(lines(load(375, 667)).first.ends_with("\u00b7 2 verb forms")) << lines(load(375, 667)).first;
}

// A word failed this morning is due tomorrow by its schedule, yet the review brings it back
// today: the card counts it, and does not say the day's work is done.
TEST_F(ProgressCardTest, AWordFailedEarlierTodayIsCountedForTheReview) {
    ProgressRecorder::Installed recorder(storeFile(),
                                         fixedWallClock(wallTimeFromUnix(kMorning) + std::chrono::hours(1)));
    NSUserDefaults::standardUserDefaults().setIntegerForKey(0, StudyPreferences::kNewWordsPerDayKey);
    record("house", StudySource::Review, Grade::Again, 0);
    record("tree", StudySource::Review, Grade::Again, 0);
    record("tree", StudySource::Review, Grade::Good, 0);  // passed since
    record("cat", StudySource::Review, Grade::Again, 1);  // yesterday's: due today by its schedule
    EXPECT_EQ(lines(load(375, 667)).first, "2 to review");
}

// The figures are read on a worker: until they come the lines are empty, never figures that
// were true before (or a new learner's); a store that cannot be read is said in their place,
// on the card and above the review's card.
TEST_F(ProgressCardTest, TheCardShowsTheRightFiguresOrNothingAndSaysWhenTheStoreCannotBeRead) {
    for (int i = 0; i < 15; ++i) record(wordName(i), StudySource::Review, Grade::Good, 3);
    ProgressRecorder::Installed recorder(storeFile(), fixedWallClock(wallTimeFromUnix(kMorning)));
    auto vc = load(375, 667);
    EXPECT_EQ(vc->progressCard->dueLabel()->text(), "") << "the first frame: nothing yet";
    EXPECT_EQ(lines(vc).first, "35 to review");

    for (int i = 15; i < 20; ++i) record(wordName(i), StudySource::Review, Grade::Good, 3);
    vc->progressCard->refresh();
    EXPECT_EQ(vc->progressCard->dueLabel()->text(), "") << "35 is no longer true";
    EXPECT_EQ(vc->progressCard->detailLabel()->text(), "");
    EXPECT_EQ(lines(vc).first, "40 to review");

    storetest::writeBytes(storeFile(), std::string(4096, 'x'));
    vc->progressCard->refresh();
    const auto [first, second] = lines(vc);
    EXPECT_EQ(first, "Progress cannot be read:");
    EXPECT_NE(second.find("not a database"), std::string::npos) << second;
    window->textInput("r");
    settle();
    auto review = std::dynamic_pointer_cast<Review>(vc->view()->subviews().back());
    ASSERT_TRUE(review);
    EXPECT_FALSE(review->warningLabel()->isHidden());
    EXPECT_TRUE(review->warningLabel()->text().starts_with("Progress cannot be read: "))
        << review->warningLabel()->text();
}

TEST_F(ProgressCardTest, ADamagedFileSetAsideIsSaidWithItsNewNameUntilTheCardIsTapped) {
    storetest::writeBytes(storeFile(), std::string(4096, 'x'));
    ProgressRecorder::Installed recorder(storeFile(), fixedWallClock(wallTimeFromUnix(kMorning)));
    auto vc = load(375, 667);
    const auto shown = lines(vc);  // once the card's read has waited for the recorder
    const auto aside = recorder.recorder().setAsideFile();
    ASSERT_TRUE(aside);
    EXPECT_EQ(shown, std::make_pair(std::string("Progress file was damaged; kept as"), aside->filename().string()));
    tapCentreOf(*vc->progressCard->dueLabel());
    EXPECT_EQ(lines(vc).first, "20 new words");
    vc->progressCard->refresh();
    EXPECT_EQ(lines(vc).first, "20 new words") << "said once";
}

// The launch does not wait for the whole check: the card's first figures come from a fast
// opening, and the damaged page the check finds a moment later is said on the card then.
TEST_F(ProgressCardTest, ADamagedPageFoundAfterAFastLaunchIsSaidOnTheCard) {
    ASSERT_GT(storetest::writeStoreWithADamagedPage(storeFile(), wallTimeFromUnix(kMorning) - std::chrono::days(9)),
              0u);
    ProgressRecorder::Installed recorder(storeFile(), fixedWallClock(wallTimeFromUnix(kMorning)));
    auto vc = load(375, 667);
    settle();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!recorder.recorder().wholeCheckDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto aside = recorder.recorder().setAsideFile();
    ASSERT_TRUE(aside);
    settle();  // the owner's word that progress changed, on the screen's thread
    EXPECT_EQ(lines(vc), std::make_pair(std::string("Progress file was damaged; kept as"), aside->filename().string()));
}

TEST_F(ProgressCardTest, AGradeThatCannotBeWrittenIsSaidAtOnceOnTheReviewAndTheCardAndLosesNothing) {
    const auto folder = dir_.path() / "not-a-folder";
    storetest::writeBytes(folder, "x");
    ProgressRecorder::Installed recorder(folder / ProgressStore::kFileName, fixedWallClock(wallTimeFromUnix(kMorning)));
    auto vc = load(375, 667);
    window->textInput("r");
    settle();
    auto review = std::dynamic_pointer_cast<Review>(vc->view()->subviews().back());
    ASSERT_TRUE(review);
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit3);
    recorder.recorder().flush();
    settle();
    const auto reason = recorder.recorder().notSavingReason();
    ASSERT_TRUE(reason);
    EXPECT_FALSE(review->warningLabel()->isHidden());
    EXPECT_EQ(review->warningLabel()->text(), "Progress is not being saved: " + *reason);
    EXPECT_EQ(lines(vc), std::make_pair(std::string("Progress is not being saved:"), *reason));

    std::filesystem::remove(folder);  // writable again: the next grade writes both
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit3);
    recorder.recorder().flush();
    settle();
    EXPECT_TRUE(review->warningLabel()->isHidden());
    window->keyPress(Key::Escape);
    clock->advanceBy(1);
    settle();
    EXPECT_EQ(lines(vc).first, "18 new words") << "both grades kept";
}

// The stats panel over a short history: two words learnt three days ago, one of them failed
// since, and one graded today.
TEST_F(ProgressCardTest, TheStatsPanelShowsTheMonthBehindAndAheadTheStagesAndTheHardestWords) {
    ProgressRecorder::Installed recorder(storeFile(), fixedWallClock(wallTimeFromUnix(kMorning)));
    record("house", StudySource::Review, Grade::Good, 3);
    record("cat", StudySource::Review, Grade::Good, 3);
    record("cat", StudySource::Review, Grade::Again, 1);
    record("dog", StudySource::Review, Grade::Easy, 0);
    auto vc = load(375, 667);
    window->textInput("i");
    const auto stats = std::dynamic_pointer_cast<Stats>(vc->view()->subviews().back());
    ASSERT_TRUE(stats);
    settle();
    const auto& reviews = stats->reviewsChart()->bars();
    ASSERT_EQ(reviews.size(), 30u);
    EXPECT_GT(reviews[29]->frame().height, 0) << "today's review";
    EXPECT_GT(reviews[26]->frame().height, reviews[29]->frame().height) << "two words three days ago";
    EXPECT_EQ(reviews[27]->frame().height, 0);
    EXPECT_EQ(stats->reviewsChart()->scaleLabel()->text(), "most 2");
    const auto& due = stats->dueChart()->bars();
    ASSERT_EQ(due.size(), 30u);
    EXPECT_GT(due[0]->frame().height, 0) << "house, due yesterday, and cat, due today";
    EXPECT_GT(due[8]->frame().height, 0) << "dog, Easy: eight days, young";
    EXPECT_EQ(stats->figureLabels()[0]->text(), "Retention 0 % of 1 review (last 30 days)");
    EXPECT_EQ(stats->figureLabels()[1]->text(), "2 days in a row");
    EXPECT_EQ(stats->figureLabels()[2]->text(), "New 2996 \u00b7 learning 2 \u00b7 young 1 \u00b7 mature 0");
    EXPECT_TRUE(stats->hardestLabels()[0]->text().starts_with("cat \u00b7 gato")) << stats->hardestLabels()[0]->text();
    EXPECT_TRUE(stats->hardestLabels()[3]->text().empty());
    window->keyPress(Key::Escape);
    EXPECT_TRUE(stats->isClosing());
}

TEST_F(ProgressCardTest, TheStatsPanelReadsAgainWhenProgressChangesBehindIt) {
    record("house", StudySource::Review, Grade::Good, 3);
    ProgressRecorder::Installed recorder(storeFile(), fixedWallClock(wallTimeFromUnix(kMorning)));
    auto vc = load(375, 667);
    window->textInput("i");
    const auto stats = std::dynamic_pointer_cast<Stats>(vc->view()->subviews().back());
    ASSERT_TRUE(stats);
    settle();
    EXPECT_EQ(stats->reviewsChart()->bars()[29]->frame().height, 0);
    record("cat", StudySource::Review, Grade::Good, 0);  // as a sync pass would take it in
    vc->progressChanged();
    settle();
    EXPECT_GT(stats->reviewsChart()->bars()[29]->frame().height, 0);
}

TEST_F(ProgressCardTest, TheStatsPanelSaysWhenTheStoreCannotBeRead) {
    record("house", StudySource::Review, Grade::Good, 3);
    ProgressRecorder::Installed recorder(storeFile(), fixedWallClock(wallTimeFromUnix(kMorning)));
    auto vc = load(375, 667);
    settle();
    storetest::writeBytes(storeFile(), std::string(4096, 'x'));
    window->textInput("i");
    const auto stats = std::dynamic_pointer_cast<Stats>(vc->view()->subviews().back());
    ASSERT_TRUE(stats);
    settle();
    EXPECT_EQ(stats->figureLabels()[0]->text(), "Progress cannot be read:");
    EXPECT_NE(stats->figureLabels()[1]->text().find("not a database"), std::string::npos)
        << stats->figureLabels()[1]->text();
}

}  // namespace
}  // namespace lexivo::testing
