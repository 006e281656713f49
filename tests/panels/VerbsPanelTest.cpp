// The verb drill's panel on the view model, with the program's verb tables: its frames on
// three screens, a form typed and judged (right, another tense, an accent missing), the grades
// recorded as verb items, Again back later in the sitting, undo, the keys, the summary, the
// review summary's Verbs button, and the store's memory of a grade it kept otherwise.

#include "tests/kit/KitFixture.h"
#include "tests/main/MainScreenFixture.h"
#include "tests/panels/PanelFixture.h"
#include "tests/storage/StoreFixture.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/VerbDrillPreferences.h"
#include "support/Diagnostics.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/ScriptedRandom.h"
#include "ui/panels/Review.h"
#include "ui/panels/Settings.h"
#include "ui/panels/Verbs.h"

#include <cstdlib>

namespace lexivo::testing {
namespace {

// The recorder's clock stands still at this time, and the other times in these tests are counted
// back from it, so what is due does not depend on the day the tests run.
const WallTime kMorning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

// The key under which one tense of tener is stored. Verb items share the store with words, and
// this string stands where a word's English would.
std::string key(DrillTense tense) { return verbItemKey({"tener", tense}); }

// One reviewed verb in a store of its own is the whole setting: the drill takes its forms from
// verbs already in review, so "have" alone gives the four tenses of tener that are on by default.
class VerbsPanelTest : public KitFixture {
protected:
    // Members are built before this body runs, so the recorder is already installed on the file
    // when the review is added through a second connection. That connection closes at the end of
    // the statement, before a panel opens.
    VerbsPanelTest() {
        testDataDirectory();
        // "have" (tener) reviewed two days before.
        storetest::openProgressStore(dir_.path() / ProgressStore::kFileName)
            ->record({"have", kMorning - std::chrono::hours(48), StudySource::Review, Grade::Good});
    }
    ~VerbsPanelTest() override {
        for (const char* k : {VerbDrillPreferences::kNewFormsPerDayKey, VerbDrillPreferences::kTensesKey,
                              VerbDrillPreferences::kVosotrosKey})
            NSUserDefaults::standardUserDefaults().removeObjectForKey(k);
    }
    InTimeZone utc_;
    std::shared_ptr<Verbs> open(double w = 375, double h = 667) {
        return openPanel<Verbs>(*window, w, h, ProgressRecorder::current());
    }
    // Return here only turns the card and has the answer judged. Nothing is recorded until a grade
    // follows: a second Return for the suggested one, or a digit.
    void answer(std::string_view typed) {
        window->textInput(typed);
        window->keyPress(Key::Return);
    }
    // Reads the grades back from the file, in the order recorded, after a flush so that none is
    // still waiting. Grades taken back are left out, and so is the plain review of "have" from the
    // constructor, whose source is not the drill.
    std::vector<std::pair<std::string, Grade>> recorded() {
        recorder_.recorder().flush();
        auto store = storetest::openProgressStore(dir_.path() / ProgressStore::kFileName);
        std::vector<std::pair<std::string, Grade>> grades;
        for (const auto& e : store->events())
            if (!e.undone && e.event.source == StudySource::Verbs) grades.emplace_back(e.event.english, *e.event.grade);
        return grades;
    }

    // Must stay above the recorder: the recorder's path is made from it, and members are built in
    // the order they are declared and destroyed in reverse.
    storetest::TempDir dir_;
    // Every person drawn is the first the tense has: yo.
    ScopedRandomSource random_{std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{0})};
    ProgressRecorder::Installed recorder_{dir_.path() / ProgressStore::kFileName, fixedWallClock(kMorning)};
    diag::ScopedCapture quiet_;
};

TEST_F(VerbsPanelTest, TheCardTheFieldAndTheGradesFitAboveDoneOnEveryScreen) {
    for (const auto& [w, h] : {std::pair{375.0, 667.0}, std::pair{320.0, 568.0}, std::pair{768.0, 1024.0}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto panel = open(w, h);
        ASSERT_TRUE(panel->currentItem());
        EXPECT_EQ(panel->verbLabel()->text(), "tener \u00b7 to have");
        EXPECT_EQ(panel->askLabel()->text(), "yo \u00b7 presente");
        const CGRect field = panel->answerField()->frame();
        EXPECT_GE(field.y, CGRectGetMaxY(panel->verbLabel()->superview()->frame()));
        answer("tengo");
        // Measured again, since the card now shows its other side; the frame used before the
        // answer may no longer hold.
        const CGRect card = panel->verbLabel()->superview()->frame();
        for (const auto& row : panel->tenseLabels()) {
            // The rows and the note lie inside the card and have its coordinates, so the limit is
            // the card's height. The grade buttons below lie in the panel and are compared with
            // the card's bottom edge.
            EXPECT_LE(CGRectGetMaxY(row->frame()), card.height);
            EXPECT_GE(row->frame().y, CGRectGetMaxY(panel->noteLabel()->frame()));
        }
        for (const auto& b : panel->gradeButtons()) {
            EXPECT_GE(b->frame().y, CGRectGetMaxY(card));
            EXPECT_LE(CGRectGetMaxY(b->frame()), panel->doneb->frame().y);
        }
        panel->removeFromSuperview();
    }
}

TEST_F(VerbsPanelTest, ASittingJudgesEachFormRecordsItsGradeAndBringsAgainBack) {
    auto panel = open();
    EXPECT_EQ(panel->countLabel()->text(), "4 verb forms");

    answer("tengo");
    EXPECT_EQ(panel->judgement()->answer.verdict, AnswerJudge::Verdict::Right);
    EXPECT_EQ(panel->formLabel()->text(), "tengo");
    // Rows follow the persons: yo, tú, él, nosotros, so index 3 is the fourth.
    EXPECT_EQ(panel->tenseLabels()[3]->text(), "nosotros  tenemos");
    window->keyPress(Key::Return);  // Good

    ASSERT_EQ(panel->currentItem()->tense, DrillTense::Preterito);
    // A real form of the verb, but of another tense. The note names where it belongs, and the
    // suggested grade is Again, which the Return below accepts.
    answer("tengo");  // the presente's
    EXPECT_EQ(panel->judgement()->slip, VerbDrill::Slip::OtherForm);
    EXPECT_EQ(panel->noteLabel()->text(), "\u201ctengo\u201d is yo \u00b7 presente");
    EXPECT_EQ(panel->suggestedGrade(), Grade::Again);
    window->keyPress(Key::Return);

    ASSERT_EQ(panel->currentItem()->tense, DrillTense::Imperfecto);
    // Right but for the accent on the i, which lowers the suggestion to Hard and needs no note.
    // The key 2 gives that grade.
    answer("tenia");
    EXPECT_EQ(panel->suggestedGrade(), Grade::Hard);
    EXPECT_TRUE(panel->noteLabel()->isHidden());
    window->textInput("2");

    // Taken back and graded again (Ctrl+Z: while a form is typed, U is a letter).
    window->keyPress(Key::Undo);
    ASSERT_EQ(panel->currentItem()->tense, DrillTense::Imperfecto);
    EXPECT_FALSE(panel->cardTurned());
    // Answered in full this time and graded 3, Good. The Hard taken back must not show in the list
    // at the end.
    answer("tenía");
    window->textInput("3");

    ASSERT_EQ(panel->currentItem()->tense, DrillTense::Futuro);
    answer("tendré");
    window->keyPress(Key::Return);
    // The pretérito, failed, comes back at the end.
    ASSERT_TRUE(panel->currentItem());
    EXPECT_EQ(panel->currentItem()->tense, DrillTense::Preterito);
    answer("tuve");
    window->keyPress(Key::Return);

    EXPECT_FALSE(panel->summaryCard()->isHidden());
    // Five and not four: the pretérito was answered twice. The grade taken back is not counted.
    EXPECT_EQ(panel->summaryLines()[0]->text(), "Drilled 5 verb forms");
    using Grades = std::vector<std::pair<std::string, Grade>>;
    EXPECT_EQ(recorded(), (Grades{{key(DrillTense::Presente), Grade::Good},
                                  {key(DrillTense::Preterito), Grade::Again},
                                  {key(DrillTense::Imperfecto), Grade::Good},
                                  {key(DrillTense::Futuro), Grade::Good},
                                  {key(DrillTense::Preterito), Grade::Good}}));
}

// The form on the card drilled elsewhere while it was up: the store grades its own row, and the
// drill takes what the store kept once the owner's word comes through the run loop.
TEST_F(VerbsPanelTest, AGradeTheStoreKeptOtherwiseReachesTheOpenDrill) {
    auto panel = open();
    ASSERT_EQ(panel->currentItem()->tense, DrillTense::Presente);
    {
        // A second connection plays the other place where the form is drilled. The block closes it
        // before the panel records its own grade.
        auto elsewhere = storetest::openProgressStore(dir_.path() / ProgressStore::kFileName);
        ASSERT_TRUE(elsewhere);
        ASSERT_TRUE(elsewhere->record(
            {key(DrillTense::Presente), kMorning - std::chrono::minutes(5), StudySource::Verbs, Grade::Again}));
    }
    answer("tengo");
    window->keyPress(Key::Return);  // Good, planned as the form's first grade
    // The drill has planned from what it knew when it opened, so it counts its Good as the first
    // review. The store already held the Again, so its count will be 2.
    EXPECT_EQ(panel->queue().memoryOf(key(DrillTense::Presente)).reviews, 1);
    // Three steps bring the store's answer back: the flush writes the grade, the wait lets the
    // workers finish, and runDue() hands the result to the open panel.
    recorder_.recorder().flush();
    waitForBackgroundWork();
    RunLoop::main().runDue();
    const auto kept =
        storetest::openProgressStore(dir_.path() / ProgressStore::kFileName)->word(key(DrillTense::Presente));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->reviews, 2);
    // The whole memory is compared, not just the count, so the plan made from the store's two
    // grades has replaced the one made from a single Good.
    EXPECT_EQ(panel->queue().memoryOf(key(DrillTense::Presente)), *kept);
}

TEST_F(VerbsPanelTest, WithoutAVerbInReviewOrWithTheDrillOffTheSummarySaysWhy) {
    NSUserDefaults::standardUserDefaults().setIntegerForKey(0, VerbDrillPreferences::kNewFormsPerDayKey);
    auto panel = open();
    EXPECT_FALSE(panel->currentItem());
    EXPECT_EQ(panel->summaryLines()[0]->text(), "Verb drills are off");
    EXPECT_TRUE(panel->answerField()->isHidden());
    // With no form asked, typing and Return must do nothing; a grade recorded here would belong to
    // no item.
    window->textInput("tengo");
    window->keyPress(Key::Return);
    EXPECT_TRUE(recorded().empty());
    window->keyPress(Key::Escape);
    EXPECT_TRUE(panel->isClosing());
}

TEST_F(VerbsPanelTest, TheGearOpensTheVerbSettingsAndTheSittingFollowsThem) {
    auto panel = open();
    ASSERT_TRUE(panel->currentItem());
    window->keyPress(Key::Comma);  // ignored while a form is typed: a comma types
    EXPECT_EQ(panel->typedAnswer(), "");
    BaseC::press(*panel->settingsButton());
    // The page opened last lies on top, so it is the last subview. The cast gives null if that is
    // anything but a settings page.
    const auto page = std::dynamic_pointer_cast<Settings>(window->subviews().back());
    ASSERT_TRUE(page);
    EXPECT_FALSE(CGRectIntersectsRect(panel->settingsButton()->frame(), panel->countLabel()->frame()));
    for (int i = 0; i < 4; ++i) BaseC::press(*page->newVerbFormsStepper()->minusButton());  // 10 to 0
    page->removeFromSuperview();  // closed: the drill reads its settings again
    // The sitting is made again from the new settings through a worker and the run loop, so the
    // old form stays up until both have run.
    waitForBackgroundWork();
    RunLoop::main().runDue();
    EXPECT_FALSE(panel->currentItem());
    EXPECT_EQ(panel->summaryLines()[0]->text(), "Verb drills are off");
}

TEST_F(VerbsPanelTest, TheReviewSummarysVerbsButtonAndVOpenTheDrill) {
    // No new words, so that "have" is the one card of the sitting, and a single grade leads to the
    // summary where the button appears.
    NSUserDefaults::standardUserDefaults().setStringForKey("0", Review::kNewWordsPerDayKey);
    auto review = create<Review>(CGRectMake(0, 0, 375, 667), ProgressRecorder::current());
    int opened = 0;
    review->setVerbsAction([&opened] { ++opened; });
    window->addSubview(review);
    waitForBackgroundWork();
    RunLoop::main().runDue();
    EXPECT_TRUE(review->verbsButton()->isHidden()) << "only on the summary";
    window->keyPress(Key::Space);  // "have", due today
    window->keyPress(Key::Return);
    ASSERT_FALSE(review->summaryCard()->isHidden());
    ASSERT_FALSE(review->verbsButton()->isHidden());
    EXPECT_FALSE(CGRectIntersectsRect(review->verbsButton()->frame(), review->summaryCard()->frame()));
    EXPECT_FALSE(CGRectIntersectsRect(review->verbsButton()->frame(), review->studyMoreButton()->frame()));
    BaseC::press(*review->verbsButton());
    window->keyPress(Key::V);
    // Once for the button and once for V: both go through the same action.
    EXPECT_EQ(opened, 2);
    // The fixture's destructor removes the drill's keys but not this one, which belongs to the
    // reviews.
    NSUserDefaults::standardUserDefaults().removeObjectForKey(Review::kNewWordsPerDayKey);
}

}  // namespace
}  // namespace lexivo::testing
