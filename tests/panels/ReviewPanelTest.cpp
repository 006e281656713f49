// The review panel on the view model: its frames on three screens, a card turned by a tap or
// Space, graded by the buttons or the keys 1 to 4 and Return, the grades recorded, an Again
// card back later in the sitting, grades taken back by U, Ctrl+Z and the Undo button, the
// summary at the end and 10 more new words from it.

#include "tests/kit/KitFixture.h"
#include "tests/main/MainScreenFixture.h"
#include "tests/storage/StoreFixture.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "support/Diagnostics.h"
#include "ui/kit/ScriptedRandom.h"
#include "ui/panels/Review.h"

#include <cstdlib>

namespace lexivo::testing {
namespace {

const WallTime kMorning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

class ReviewPanelTest : public KitFixture {
protected:
    ReviewPanelTest() {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        // Three new words a day, through the preferences of the test program's own folder.
        testDataDirectory();
        NSUserDefaults::standardUserDefaults().setStringForKey("3", Review::kNewWordsPerDayKey);
    }
    ~ReviewPanelTest() override {
        NSUserDefaults::standardUserDefaults().removeObjectForKey(Review::kNewWordsPerDayKey);
        Review::forgetExtraNewWords();
        ::unsetenv("TZ");
        ::tzset();
    }
    std::shared_ptr<Review> open(double w = 375, double h = 667) {
        auto panel = create<Review>(CGRectMake(0, 0, w, h));
        window->addSubview(panel);
        return panel;
    }
    std::vector<WordGrade> recordedGrades() {
        recorder_.recorder().flush();
        auto store = ProgressStore::open(dir_.path() / ProgressStore::kFileName);
        std::vector<WordGrade> grades;
        for (const auto& e : store->events())
            if (!e.undone) grades.push_back({e.event.english, *e.event.grade});
        return grades;
    }
    std::unique_ptr<ProgressStore> store() {
        recorder_.recorder().flush();
        return ProgressStore::open(dir_.path() / ProgressStore::kFileName);
    }

    storetest::TempDir dir_;
    ScopedRandomSource random_{std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{7, 1, 99, 12345})};
    ProgressRecorder::Installed recorder_{dir_.path() / ProgressStore::kFileName, fixedWallClock(kMorning)};
    diag::ScopedCapture quiet_;
};

TEST_F(ReviewPanelTest, TheCardTheGradesAndTheirIntervalsFitAboveDoneOnEveryScreen) {
    for (const auto& [w, h] : {std::pair{375.0, 667.0}, std::pair{320.0, 568.0}, std::pair{768.0, 1024.0}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto panel = open(w, h);
        const CGRect card = panel->card()->frame();
        EXPECT_GE(card.y, CGRectGetMaxY(panel->countLabel()->frame()));
        EXPECT_GE(card.height, 150);
        for (std::size_t i = 0; i < 4; ++i) {
            const CGRect b = panel->gradeButtons()[i]->frame();
            const CGRect interval = panel->intervalLabels()[i]->frame();
            EXPECT_GE(b.y, CGRectGetMaxY(card));
            EXPECT_LE(CGRectGetMaxY(interval), panel->doneb->frame().y);
            EXPECT_GE(b.x, 0);
            EXPECT_LE(CGRectGetMaxX(b), w);
            if (i > 0) {
                EXPECT_GE(b.x, CGRectGetMaxX(panel->gradeButtons()[i - 1]->frame()));
            }
        }
        panel->removeFromSuperview();
    }
}

TEST_F(ReviewPanelTest, ACardTurnsThenTakesAGradeWhichIsRecorded) {
    auto panel = open();
    EXPECT_EQ(panel->countLabel()->text(), "3 to review");
    const std::string first = panel->wordLabel()->text();
    EXPECT_TRUE(panel->gradeButtons()[0]->isHidden());
    window->keyPress(Key::Digit3);  // not turned yet: no grade
    EXPECT_EQ(panel->wordLabel()->text(), first);

    window->keyPress(Key::Space);
    EXPECT_TRUE(panel->cardTurned());
    EXPECT_NE(panel->wordLabel()->text(), first) << "the Spanish side";
    EXPECT_FALSE(panel->gradeButtons()[2]->isHidden());
    std::vector<std::string> intervals;
    for (const auto& l : panel->intervalLabels()) intervals.push_back(l->text());
    EXPECT_EQ(intervals, (std::vector<std::string>{"1 d", "1 d", "2 d", "8 d"}));

    window->keyPress(Key::Digit1);  // Again: back after the two others, at the end
    const std::string second = panel->wordLabel()->text();
    window->keyPress(Key::Space);
    window->keyPress(Key::Return);  // Good
    const std::string third = panel->wordLabel()->text();
    window->keyPress(Key::Space);
    window->textInput("4");  // typed digits grade too
    EXPECT_EQ(panel->wordLabel()->text(), first);
    window->keyPress(Key::Space);
    window->textInput("3");

    EXPECT_TRUE(panel->queue().finished());
    EXPECT_FALSE(panel->summaryCard()->isHidden());
    EXPECT_EQ(panel->summaryLines()[0]->text(), "Reviewed 4 cards");
    EXPECT_EQ(panel->summaryLines()[1]->text(), "75 % not Again");
    EXPECT_EQ(panel->summaryLines()[2]->text(), "1 word due tomorrow");  // Again, then Good: S 0.24
    EXPECT_EQ(recordedGrades(),
              (std::vector<WordGrade>{
                  {first, Grade::Again}, {second, Grade::Good}, {third, Grade::Easy}, {first, Grade::Good}}));
    panel->removeFromSuperview();

    auto again = open();  // the day's new words are done
    EXPECT_EQ(again->summaryLines()[0]->text(), "All done for today");
}

TEST_F(ReviewPanelTest, UndoTakesBackTheLatestGradesOneByOneOnScreenAndInTheStore) {
    auto panel = open();
    EXPECT_TRUE(panel->undoButton()->isHidden()) << "nothing to take back yet";
    const std::string first = panel->wordLabel()->text();
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit1);  // Again
    const std::string second = panel->wordLabel()->text();
    EXPECT_FALSE(panel->undoButton()->isHidden());
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit4);

    window->textInput("u");
    EXPECT_EQ(panel->wordLabel()->text(), second);
    EXPECT_FALSE(panel->cardTurned()) << "the card as it was first shown";
    EXPECT_EQ(panel->countLabel()->text(), "3 to review") << "this card, the last one and the Again card";
    window->keyPress(Key::Undo);  // Ctrl+Z
    EXPECT_EQ(panel->wordLabel()->text(), first);
    EXPECT_EQ(panel->countLabel()->text(), "3 to review");
    EXPECT_TRUE(panel->undoButton()->isHidden());
    window->keyPress(Key::U);  // nothing left: nothing happens
    EXPECT_EQ(panel->wordLabel()->text(), first);

    auto kept = store();
    EXPECT_EQ(kept->events().size(), 2u) << "kept, marked undone";
    EXPECT_TRUE(kept->reviews().empty());
    EXPECT_EQ(kept->newWordsTakenUpSince(kMorning - std::chrono::hours(1)), 0);
    EXPECT_EQ(kept->word(first), std::nullopt) << "as before it was first graded";

    // To the end, then back from the summary by the button.
    for (int i = 0; i < 3; ++i) {
        window->keyPress(Key::Space);
        window->keyPress(Key::Digit3);
    }
    ASSERT_FALSE(panel->summaryCard()->isHidden());
    const std::string last = recordedGrades().back().english;
    BaseC::press(*panel->undoButton());
    EXPECT_TRUE(panel->summaryCard()->isHidden());
    EXPECT_FALSE(panel->card()->isHidden());
    EXPECT_EQ(panel->wordLabel()->text(), last);
    EXPECT_EQ(recordedGrades().size(), 2u);
}

TEST_F(ReviewPanelTest, TheSummaryBringsTenMoreNewWordsForTodayOnly) {
    auto panel = open();
    for (int i = 0; i < 3; ++i) {
        window->keyPress(Key::Space);
        window->keyPress(Key::Digit3);
    }
    ASSERT_FALSE(panel->summaryCard()->isHidden());
    ASSERT_FALSE(panel->studyMoreButton()->isHidden());
    EXPECT_EQ(panel->studyMoreButton()->currentTitle(), "10 more new words");
    window->textInput("+");
    EXPECT_FALSE(panel->queue().finished());
    EXPECT_EQ(panel->countLabel()->text(), "10 to review");
    EXPECT_TRUE(panel->studyMoreButton()->isHidden());
    EXPECT_EQ(Review::newWordsPerDay(), 13);
    EXPECT_EQ(Review::extraNewWordsOn(kMorning + std::chrono::days(1)), 0) << "today only";

    // A second sitting the same day has the ten still to do.
    panel->removeFromSuperview();
    EXPECT_EQ(open()->countLabel()->text(), "10 to review");
}

TEST_F(ReviewPanelTest, AGradeThatCannotBeWrittenIsSaidAboveTheCard) {
    const storetest::TempDir elsewhere;
    storetest::writeBytes(elsewhere.path() / "file", "x");
    ProgressRecorder::Installed failing(elsewhere.path() / "file" / ProgressStore::kFileName, fixedWallClock(kMorning));
    auto panel = open();
    EXPECT_TRUE(panel->warningLabel()->isHidden());
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit3);
    failing.recorder().flush();
    panel->showSavingState();  // as the main screen does when the recorder tells it
    EXPECT_FALSE(panel->warningLabel()->isHidden());
    EXPECT_EQ(panel->warningLabel()->text(), "Progress is not being saved: " + *failing.recorder().notSavingReason());
    EXPECT_GE(panel->card()->frame().y, CGRectGetMaxY(panel->warningLabel()->frame()));
}

}  // namespace
}  // namespace lexivo::testing
