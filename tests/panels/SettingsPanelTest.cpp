// The settings panel on the view model: its rows fit above Done on small and large screens,
// it shows the preferences as they stand, every tap writes its preference at once (read back
// as a new run would) and the speech settings in force follow; Escape closes it.

#include <gmock/gmock.h>

#include "tests/kit/KitFixture.h"
#include "tests/main/MainScreenFixture.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/StudyPreferences.h"
#include "storage/SyncPreferences.h"
#include "storage/VerbDrillPreferences.h"
#include "study/CatalogueWords.h"
#include "study/MemoryModel.h"
#include "tests/storage/StoreFixture.h"
#include "tools/fit-learners/SimulatedReviews.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/RunLoop.h"
#include "ui/panels/Pronunciation.h"
#include "ui/panels/Review.h"
#include "ui/panels/Settings.h"

namespace lexivo::testing {
namespace {

// The preferences, the speech settings and the memory model belong to the whole process, not to
// one panel. The fixture therefore puts them back around each test, so that a value one test taps
// in cannot become the starting value of the next.
class SettingsPanelTest : public KitFixture {
protected:
    SettingsPanelTest() {
        testDataDirectory();
        clearPreferences();
    }
    // The wait comes first: a worker still estimating must be done before the model and the speech
    // settings are replaced. This body also runs before the members of KitFixture are destroyed,
    // so the window still exists while the work finishes.
    ~SettingsPanelTest() override {
        waitForBackgroundWork();  // the estimates of the reviews a day
        clearPreferences();
        setCurrentMemoryModel({});
        speechSettings() = SpeechSettings{};
    }
    // Keys are removed rather than set to a default, so the code under test falls back on its own
    // defaults as on a first run; the new words stepper then shows 20.
    static void clearPreferences() {
        for (const char* key :
             {StudyPreferences::kNewWordsPerDayKey, StudyPreferences::kReviewsPerDayKey,
              StudyPreferences::kReviewModeKey, StudyPreferences::kIgnoreAccentsKey, SpeechSettings::kSpanishVoiceKey,
              SpeechSettings::kSpeakOnFlipKey, SpeechSettings::kSpeakTypedAnswersKey, Review::kNewWordOrderKey,
              Review::kStudyChoiceKey, SyncPreferences::kSyncFolderKey, StudyPreferences::kDesiredRetentionKey})
            NSUserDefaults::standardUserDefaults().removeObjectForKey(key);
    }
    // Window and panel get the same size at origin 0, so a frame inside the panel can be compared
    // with the screen's width directly. A test that opens a second panel takes the first out of
    // the window beforehand.
    std::shared_ptr<Settings> open(double w = 375, double h = 667) {
        window->setFrame(CGRectMake(0, 0, w, h));
        auto panel = create<Settings>(CGRectMake(0, 0, w, h), ProgressRecorder::current());
        window->addSubview(panel);
        return panel;
    }
    // The preferences as the next launch reads them: the file, read afresh.
    static StudyPreferences nextLaunch() {
        // A second object over the same file sees what was written out. Asking
        // standardUserDefaults() instead would also pass for a value that was still in memory and
        // would be lost at exit.
        NSUserDefaults fresh(NSUserDefaults::standardUserDefaults().file());
        return StudyPreferences::read(fresh);
    }
    // The same fresh read for speech. It differs from speechSettings(), which is what the running
    // program uses now; the tests check both, since a tap has to change both.
    static SpeechSettings nextLaunchSpeech() {
        NSUserDefaults fresh(NSUserDefaults::standardUserDefaults().file());
        return SpeechSettings::fromDefaults(fresh);
    }
    // The press goes to the button itself and not to a point on the screen, so these tests of
    // behaviour do not depend on the layout.
    static void tap(UIButton& button) { BaseC::press(button); }
};

TEST_F(SettingsPanelTest, EveryRowFitsAboveDoneWithinTheScreen) {
    for (const auto& [w, h] : {std::pair{320.0, 568.0}, std::pair{375.0, 667.0}, std::pair{768.0, 1024.0}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto panel = open(w, h);
        // The order matters: it is the order of the rows from top to bottom. Control i is compared
        // with label i and with control i - 1, so a new row must be put in at its place.
        const std::vector<std::shared_ptr<UIView>> controls = {
            panel->newWordsStepper(), panel->reviewsStepper(),     panel->reviewModeChoice(),
            panel->accentsChoice(),   panel->newWordOrderChoice(), panel->studyChoiceStepper(),
            panel->voiceChoice(),     panel->speakOnFlipChoice(),  panel->speakTypedChoice(),
            panel->articlesChoice(),  panel->retentionStepper()};
        // An assertion that stops the test, because the loop below uses the index of a control to
        // read rowLabels(), and a shorter list of labels would be read past its end.
        ASSERT_EQ(panel->rowLabels().size(), controls.size());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const CGRect control = controls[i]->frame();
            const CGRect label = panel->rowLabels()[i]->frame();
            EXPECT_GE(label.x, 0);
            EXPECT_LE(CGRectGetMaxX(label), control.x) << "row " << i;
            EXPECT_LE(CGRectGetMaxX(control), w);
            EXPECT_LE(CGRectGetMaxY(control), panel->doneb->frame().y);
            // The first row has nothing above it, and i - 1 would wrap round for an unsigned 0.
            // Rows may touch but not overlap.
            if (i > 0) {
                EXPECT_GE(control.y, CGRectGetMaxY(controls[i - 1]->frame()));
            }
        }
        // The estimate of the work is not among the controls, so the loop has not checked it: it
        // has to end left of the retention stepper and above Done.
        const CGRect estimate = panel->workloadLabel()->frame();
        EXPECT_LE(CGRectGetMaxX(estimate), panel->retentionStepper()->frame().x);
        EXPECT_LE(CGRectGetMaxY(estimate), panel->doneb->frame().y);
        panel->removeFromSuperview();
    }
}

TEST_F(SettingsPanelTest, EveryTitleKeepsOneSizeOnEveryScreenAndALongOneGoesOnTwoLines) {
    const std::vector<std::string> titles = {"New words a day",  "Reviews a day",    "Review mode",
                                             "Accents forgiven", "New words",        "What to study",
                                             "Spanish voice",    "Speak on flip",    "Speak typed answers",
                                             "Articles asked",   "Desired retention"};
    for (const auto& [w, h] : {std::pair{320.0, 480.0}, std::pair{320.0, 568.0}, std::pair{375.0, 667.0},
                               std::pair{430.0, 932.0}, std::pair{768.0, 1024.0}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto panel = open(w, h);
        std::vector<std::string> shown;
        // Index of the next second line not yet given to a title. The second lines are one list in
        // row order, without gaps for titles that fit on one line, so this moves on only when a
        // row claims one.
        std::size_t second = 0;
        for (const auto& label : panel->rowLabels()) {
            // An exact size, so a title made smaller to fit its width fails here even if its text
            // is whole.
            EXPECT_EQ(label->font().pointSize(), 17) << label->text();
            shown.push_back(label->text());
            // A second line sits right under its first.
            const auto& more = panel->secondLines();
            // A second line belongs to this row when its top equals the label's bottom exactly.
            // The two parts are then joined with a space, so "Speak typed" above "answers" would
            // compare equal to "Speak typed answers".
            if (second < more.size() && more[second]->frame().y == CGRectGetMaxY(label->frame())) {
                EXPECT_EQ(more[second]->font().pointSize(), 17);
                shown.back() += " " + more[second++]->text();
            }
        }
        // Each second line was claimed by a title; one placed away from its first line would leave
        // the index short of the size.
        EXPECT_EQ(second, panel->secondLines().size());
        EXPECT_EQ(shown, titles) << "every title whole, shortened by nothing";
        if (w == 320.0) {
            EXPECT_FALSE(panel->secondLines().empty()) << "the small phone wraps the long ones";
        }
        panel->removeFromSuperview();
    }
}

TEST_F(SettingsPanelTest, TheSyncFolderShowsOnARowOfItsOwnOnlyOnceOneIsSet) {
    auto panel = open();
    EXPECT_FALSE(panel->syncFolderLabel());
    EXPECT_EQ(panel->rowLabels().size(), 11u);
    panel->removeFromSuperview();
    // Set between the two panels: the one opened before it has no label for the folder, and those
    // opened after it do.
    SyncPreferences::setFolder(NSUserDefaults::standardUserDefaults(), "/home/learner/Sync/lexivo");
    for (const auto& [w, h] : {std::pair{320.0, 568.0}, std::pair{768.0, 1024.0}}) {
        panel = open(w, h);
        ASSERT_TRUE(panel->syncFolderLabel());
        EXPECT_EQ(panel->syncFolderLabel()->text(), "/home/learner/Sync/lexivo");
        const CGRect line = panel->syncFolderLabel()->frame();
        EXPECT_LE(CGRectGetMaxY(line), panel->doneb->frame().y);
        // The line comes below the articles row, and its title, the last of the row labels, must
        // end before the path begins, on the narrow screen too.
        EXPECT_GE(line.y, CGRectGetMaxY(panel->articlesChoice()->frame()));
        EXPECT_LE(CGRectGetMaxX(panel->rowLabels().back()->frame()), line.x);
        panel->removeFromSuperview();
    }
}

TEST_F(SettingsPanelTest, TheRetentionIsWrittenAtOnceSchedulesWithItAndSaysTheWorkItBrings) {
    // Stored before the panel opens, so that the stepper starts from 95 % and the ten taps below
    // have a known end.
    NSUserDefaults::standardUserDefaults().setStringForKey("0.95", StudyPreferences::kDesiredRetentionKey);
    auto panel = open();
    EXPECT_EQ(panel->retentionStepper()->valueLabel()->text(), "95 %");
    // The estimate is worked out on a worker and reaches the label through the main run loop. Both
    // steps are needed: without the wait there may be no result yet, without runDue() it is not
    // delivered.
    waitForBackgroundWork();
    RunLoop::main().runDue();
    const std::string atHigh = panel->workloadLabel()->text();
    EXPECT_TRUE(atHigh.starts_with("about ")) << atHigh;
    // One tap is one per cent: ten taps from 95 give 85, which is stored as the fraction 0.85.
    for (int i = 0; i < 10; ++i) tap(*panel->retentionStepper()->minusButton());
    EXPECT_EQ(panel->retentionStepper()->valueLabel()->text(), "85 %");
    EXPECT_DOUBLE_EQ(nextLaunch().desiredRetention, 0.85);
    // The model in force must follow as well as the file, or reviews would go on being scheduled
    // at the old retention until the next start.
    EXPECT_DOUBLE_EQ(currentMemoryModel().retention, 0.85);
    waitForBackgroundWork();
    RunLoop::main().runDue();
    // New words only (nothing studied): fewer reviews a day at the lower retention.
    const auto count = [](const std::string& text) { return std::stoi(text.substr(6)); };
    EXPECT_LT(count(panel->workloadLabel()->text()), count(atHigh));
    // Fifteen of these taps go from 85 to 70, the lower limit; the other fifteen must change
    // neither the label nor the stored value.
    for (int i = 0; i < 30; ++i) tap(*panel->retentionStepper()->minusButton());
    EXPECT_EQ(panel->retentionStepper()->valueLabel()->text(), "70 %");
    EXPECT_DOUBLE_EQ(nextLaunch().desiredRetention, 0.70);
}

TEST_F(SettingsPanelTest, EachTapIsWrittenAtOnceAndReadBackByTheNextLaunch) {
    // A value between two steps, to show that the panel leaves it as it is when it opens and that
    // the first tap goes to the next step, 250, rather than adding a fixed amount to 237.
    NSUserDefaults::standardUserDefaults().setIntegerForKey(237, StudyPreferences::kReviewsPerDayKey);
    auto panel = open();
    EXPECT_EQ(panel->newWordsStepper()->valueLabel()->text(), "20");
    EXPECT_EQ(panel->reviewsStepper()->valueLabel()->text(), "237");
    EXPECT_EQ(panel->reviewModeChoice()->chosen(), 0u);

    // The steps here are of 5, so four taps take 20 to 0 and the fifth has to be ignored. Were it
    // counted as -5, the plus tap after it would give 0 and not the 5 expected below.
    for (int i = 0; i < 5; ++i) tap(*panel->newWordsStepper()->minusButton());
    EXPECT_EQ(nextLaunch().newWordsPerDay, 0);  // no lower than 0
    tap(*panel->newWordsStepper()->plusButton());
    tap(*panel->reviewsStepper()->plusButton());  // 237 to the next step up
    tap(*panel->reviewModeChoice()->segments()[1]);
    tap(*panel->accentsChoice()->segments()[1]);
    EXPECT_EQ(panel->articlesChoice()->chosen(), 1u) << "articles are asked until the learner says not";
    // Segment 0 is the "off" side. This row starts on, so it is tapped the other way from its
    // neighbours; tapping segment 1 would change nothing and prove nothing.
    tap(*panel->articlesChoice()->segments()[0]);
    tap(*panel->voiceChoice()->segments()[1]);
    tap(*panel->speakOnFlipChoice()->segments()[1]);
    tap(*panel->speakTypedChoice()->segments()[1]);

    const StudyPreferences prefs = nextLaunch();
    EXPECT_EQ(prefs.newWordsPerDay, 5);
    EXPECT_EQ(prefs.reviewsPerDay, 250);
    EXPECT_EQ(prefs.reviewMode, ReviewMode::Type);
    EXPECT_TRUE(prefs.ignoreAccents);
    EXPECT_FALSE(prefs.articlesAsked);
    const SpeechSettings speech = nextLaunchSpeech();
    EXPECT_EQ(speech.spanishVoice, speech::Voice::LatinAmericanSpanish);
    EXPECT_TRUE(speech.speakOnFlip);
    EXPECT_TRUE(speech.speakTypedAnswers);
    // The speech above came from the file; this is the object the running program speaks by.
    EXPECT_EQ(speechSettings().spanishVoice, speech::Voice::LatinAmericanSpanish) << "in force at once";
    EXPECT_TRUE(speechSettings().speakOnFlip);

    // A new panel has no memory of the taps, so what it shows must come from the stored values.
    panel->removeFromSuperview();
    auto reopened = open();
    EXPECT_EQ(reopened->newWordsStepper()->valueLabel()->text(), "5");
    EXPECT_EQ(reopened->reviewModeChoice()->chosen(), 1u);
    EXPECT_EQ(reopened->voiceChoice()->chosen(), 1u);
    // Going back to the first choice has to be written too: Type is already in the file and would
    // otherwise stay there.
    tap(*reopened->reviewModeChoice()->segments()[0]);
    EXPECT_EQ(nextLaunch().reviewMode, ReviewMode::Flip);
}

TEST_F(SettingsPanelTest, EscapeClosesThePanelAsDoneDoes) {
    auto panel = open();
    window->keyPress(Key::Escape);
    // Closing, not gone: a panel leaves its superview only after its closing time has run, and no
    // time passes in this test.
    EXPECT_TRUE(panel->isClosing());
}

TEST_F(SettingsPanelTest, TheOrderOfNewWordsAndWhatToStudyAreKeptAtOnce) {
    auto panel = open();
    EXPECT_EQ(panel->newWordOrderChoice()->nameLabel()->text(), "Most used first");
    EXPECT_EQ(panel->studyChoiceStepper()->nameLabel()->text(), "All words");
    tap(*panel->newWordOrderChoice()->onButton());
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey(Review::kNewWordOrderKey), "shuffled");
    tap(*panel->studyChoiceStepper()->onButton());  // starred
    EXPECT_EQ(Review::studyChoice(), StudyChoice::starred());
    // The choices go round in the order all, starred, hardest, then the letters. With the tap
    // above that makes five taps from "All words", which end at C.
    for (int i = 0; i < 4; ++i) tap(*panel->studyChoiceStepper()->onButton());  // hardest, A, B, C
    NSUserDefaults fresh(NSUserDefaults::standardUserDefaults().file());
    EXPECT_EQ(fresh.stringForKey(Review::kStudyChoiceKey), "letter:C") << "as the next launch reads it";
    panel->removeFromSuperview();

    // Opened on another screen size as well, so the names shown come from the stored "shuffled"
    // and "letter:C" and not from the panel that was tapped.
    auto again = open(320, 568);
    EXPECT_EQ(again->newWordOrderChoice()->nameLabel()->text(), "Shuffled");
    EXPECT_EQ(again->studyChoiceStepper()->nameLabel()->text(), "Letter C");
}

// The memory model's panel, opened from the settings' link, over a learner's store: a fit on a
// worker is kept and scheduled with, "Use defaults" (or D) goes back, and a store with too few
// reviews says how many more a fit needs; the link moves no row.
class MemoryModelRowTest : public SettingsPanelTest {
protected:
    // The model is global to the process, and these tests compare its weights with the defaults,
    // so it is reset before the test as well as after.
    MemoryModelRowTest() { setCurrentMemoryModel({}); }
    ~MemoryModelRowTest() override { setCurrentMemoryModel({}); }

    // The simulated learner's first `count` reviews (all of them: 0), on catalogue words.
    void study(std::size_t count) {
        // The simulated reviews name their words by number. The number, taken modulo the size of
        // the catalogue, picks a real word, so a number beyond the end wraps round: with 1000
        // words, 1003 becomes word 3.
        const auto words = catalogueEnglishWords();
        std::vector<StudyEvent> events;
        for (const GradedReview& r : simulateReviews(kFitLearners[0])) {
            if (count > 0 && events.size() == count) break;
            events.push_back({words[std::stoul(r.english) % words.size()], r.time, StudySource::Review, r.grade});
        }
        // This connection closes when the function returns, and the tests call it before they
        // install the recorder on the same file. A failed assertion here leaves only this
        // function, not the test that called it.
        auto store = storetest::openProgressStore(file());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->recordAll(events));
    }
    std::filesystem::path file() const { return dir_.path() / ProgressStore::kFileName; }
    // Work that ends on a worker is handed to the run loop, and what runs there may start more
    // work. Three rounds carry such a chain through, where a single one could stop halfway.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            waitForBackgroundWork();
            RunLoop::main().runDue();
        }
    }

    // Declared before the recorder, so it is destroyed after it: the recorder must let go of its
    // file while the folder still exists.
    storetest::TempDir dir_;
    // Empty at first, because the store has to be filled by study() before the recorder opens it,
    // and each test gives its own fixed clock.
    std::optional<ProgressRecorder::Installed> recorder_;
};

TEST_F(MemoryModelRowTest, AFitIsKeptAndScheduledWithAndTheDefaultsComeBack) {
    study(0);
    recorder_.emplace(file(), fixedWallClock(*parseUtcTime("2026-10-28T12:00:00Z")));
    auto panel = open();
    EXPECT_EQ(panel->memoryModelButton()->currentTitle(), "Memory ›");
    tap(*panel->memoryModelButton());
    settle();
    const auto& row = *panel->memoryModelPanel()->row();
    EXPECT_EQ(row.statusLabel()->text(), "Default");
    tap(*row.fitButton());
    // Looked at before settle(): the fit has begun but its result has not come through the run
    // loop, so the button offers to stop it.
    EXPECT_EQ(row.fitButton()->currentTitle(), "Cancel");
    settle();
    EXPECT_EQ(row.fitButton()->currentTitle(), "Fit to my reviews");
    EXPECT_THAT(row.statusLabel()->text(), ::testing::StartsWith("Fitted on "));
    EXPECT_THAT(row.resultLabel()->text(), ::testing::EndsWith("· kept"));
    EXPECT_NE(currentMemoryModel().weights, FsrsScheduler::kDefaultWeights);
    // The recorder writes in its own time. Flushing first makes sure that the second connection
    // opened below finds the fit in the file.
    recorder_->recorder().flush();
    {
        auto store = storetest::openProgressStore(file());
        ASSERT_TRUE(store->latestFit());
        EXPECT_EQ(store->latestFit()->weights, currentMemoryModel().weights);
    }

    panel->memoryModelPanel()->close();
    // Closing takes closeDuration on the run loop's clock; a tenth of a second more puts the time
    // clearly past its end, when the panel is taken out.
    RunLoop::main().advance(BaseC::closeDuration + 0.1);
    EXPECT_FALSE(panel->memoryModelPanel()->superview());

    // Opened anew, so the row is fetched again below; the reference taken above belongs to the
    // panel that has closed.
    tap(*panel->memoryModelButton());
    settle();
    EXPECT_TRUE(panel->memoryModelPanel()->keyDown(Key::D));
    settle();
    EXPECT_EQ(panel->memoryModelPanel()->row()->statusLabel()->text(), "Default");
    EXPECT_EQ(currentMemoryModel().weights, FsrsScheduler::kDefaultWeights);
    recorder_->recorder().flush();
    auto store = storetest::openProgressStore(file());
    // Going back to the defaults is stored as a fit of its own that says it is the default. The
    // earlier fit is no longer the latest, so it does not return at the next start.
    EXPECT_TRUE(store->latestFit()->isDefault());
}

TEST_F(MemoryModelRowTest, TooFewReviewsKeepTheDefaultsAndSayHowManyMore) {
    study(300);
    recorder_.emplace(file(), fixedWallClock(*parseUtcTime("2026-01-20T12:00:00Z")));
    auto panel = open();
    EXPECT_TRUE(panel->keyDown(Key::M));  // as its line's tap
    settle();
    // The M key must have opened the panel; the lines below dereference it.
    ASSERT_TRUE(panel->memoryModelPanel());
    const auto& row = *panel->memoryModelPanel()->row();
    EXPECT_TRUE(panel->memoryModelPanel()->keyDown(Key::F));
    settle();
    // The count itself is left open, so the test holds if the number of reviews a fit needs is
    // changed.
    EXPECT_THAT(row.resultLabel()->text(), ::testing::MatchesRegex("Needs [0-9]+ more reviews"));
    EXPECT_EQ(row.statusLabel()->text(), "Default");
    EXPECT_EQ(currentMemoryModel().weights, FsrsScheduler::kDefaultWeights);
}

TEST_F(MemoryModelRowTest, TheLinkSitsBesideTheTitleAndThePanelAboveDoneOnEveryScreen) {
    for (const auto& [w, h] : {std::pair{320.0, 568.0}, std::pair{375.0, 667.0}, std::pair{768.0, 1024.0}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto panel = open(w, h);
        const CGRect link = panel->memoryModelButton()->frame();
        EXPECT_LE(CGRectGetMaxY(link), panel->newWordsStepper()->frame().y);
        EXPECT_LE(CGRectGetMaxX(link), w);
        // The title is centred, so 50 points right of the middle are kept for its half: on the 320
        // wide screen the link may begin at 210 at the earliest.
        EXPECT_GE(link.x, w / 2 + 50) << "clear of the centred title";
        tap(*panel->memoryModelButton());
        const auto& models = *panel->memoryModelPanel();
        const CGRect rows = models.row()->frame();
        EXPECT_LE(CGRectGetMaxY(rows), models.doneb->frame().y);
        // These frames are relative to the row that holds the parts, so they are measured against
        // the row's width and not the screen's.
        for (const auto& part :
             std::vector<std::shared_ptr<UIView>>{models.row()->statusLabel(), models.row()->fitButton(),
                                                  models.row()->defaultsButton(), models.row()->resultLabel()})
            EXPECT_LE(CGRectGetMaxX(part->frame()), rows.width);
        EXPECT_LE(CGRectGetMaxX(models.row()->fitButton()->frame()), models.row()->defaultsButton()->frame().x);
        panel->removeFromSuperview();
    }
}

// The verb drill's page: its three rows alone, vosotros shown as the voice gives it until
// tapped, the tenses as cumulative sets, each written at once.
TEST_F(SettingsPanelTest, TheVerbDrillsPageKeepsEachTapAtOnce) {
    // The Latin American voice, under which vosotros starts as off. The tap on segment 1 below
    // then goes against the voice, and the stored choice has to win.
    NSUserDefaults::standardUserDefaults().setStringForKey("es-419", SpeechSettings::kSpanishVoiceKey);
    auto panel = create<Settings>(CGRectMake(0, 0, 320, 568), Settings::Page::VerbDrill, ProgressRecorder::current());
    window->addSubview(panel);
    ASSERT_EQ(panel->rowLabels().size(), 3u);
    EXPECT_FALSE(panel->newWordsStepper());
    for (const auto& label : panel->rowLabels()) EXPECT_LE(CGRectGetMaxY(label->frame()), panel->doneb->frame().y);
    EXPECT_EQ(panel->newVerbFormsStepper()->valueLabel()->text(), "10");
    EXPECT_EQ(panel->verbTensesChoice()->nameLabel()->text(), "4: + futuro");
    EXPECT_EQ(panel->vosotrosChoice()->chosen(), 0u);
    // Each set adds a tense to the one before: from four tenses the tap goes to five, with the
    // condicional last.
    tap(*panel->verbTensesChoice()->onButton());
    tap(*panel->vosotrosChoice()->segments()[1]);
    for (int i = 0; i < 4; ++i) tap(*panel->newVerbFormsStepper()->minusButton());
    NSUserDefaults fresh(NSUserDefaults::standardUserDefaults().file());
    const VerbDrill::Settings drill = VerbDrillPreferences::read(fresh);
    EXPECT_EQ(drill.tenses.size(), 5u);
    EXPECT_EQ(drill.tenses.back(), DrillTense::Condicional);
    EXPECT_TRUE(drill.vosotros);
    EXPECT_EQ(drill.newFormsPerDay, 0);
    // With 0 new forms a day the drill counts as turned off, although tenses are still chosen.
    EXPECT_FALSE(drill.drills());
    panel->removeFromSuperview();
    // clearPreferences() does not know the drill's three keys, so they are removed here; left
    // behind, they would start a later test with 0 new forms.
    for (const char* key : {VerbDrillPreferences::kNewFormsPerDayKey, VerbDrillPreferences::kTensesKey,
                            VerbDrillPreferences::kVosotrosKey, SpeechSettings::kSpanishVoiceKey})
        NSUserDefaults::standardUserDefaults().removeObjectForKey(key);
}

}  // namespace
}  // namespace lexivo::testing
