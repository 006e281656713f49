// The letter index and the word group panel on a loaded main screen: the grid and the bands
// laid out on the view model, a letter opening its pairs in the one shared table, the table
// going back to its first row and surviving closed panels, and the keys doing what the
// buttons do.
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "tests/kit/KitFixture.h"
#include "tests/main/MainScreenFixture.h"
#include "tests/storage/StoreFixture.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/panels/Learn.h"
#include "ui/panels/Review.h"
#include "ui/panels/WordSelected.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/MyTableViewCell.h"
#include "ui/widgets/abcButton.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo::testing {
namespace {

// The word-starring test hands this moment to the progress recorder as a fixed clock, so nothing
// recorded there depends on the day the test runs.
const WallTime kMorning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

// Adds to the main screen fixture what these tests share: opening the letter index, finding its
// buttons by tag, and reading the table through its loaded cells rather than through the
// catalogue, so a check covers what the learner would see.
class LearnTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // Both draws of the ad chance miss, so no full-screen ad covers the panels.
        random_.emplace(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{9, 9}));
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the scripted numbers go before the base
        // fixture dismantles what they were laid over.
        random_.reset();
        MainScreenTest::TearDown();
    }

    // The letter index as the "Learn" menu button opens it.
    std::shared_ptr<Learn> openLearn(double width = 375, double height = 667) {
        // Goes the learner's way, through the loaded main screen and its menu button, and takes
        // the topmost subview as the result. If that is another kind of view, the cast gives null
        // and the failure is recorded here. The check is an EXPECT because a gtest ASSERT cannot
        // be used in a function that returns a value.
        load(width, height);
        tapCentreOf(*controller->MButtonA[2]);
        auto learn = std::dynamic_pointer_cast<Learn>(controller->view()->subviews().back());
        EXPECT_TRUE(learn) << "Learn is on top";
        return learn;
    }

    static std::shared_ptr<abcButton> button(const Learn& learn, long tag) {
        // The cast comes before the tag comparison, so a view of another class that happens to
        // carry the same tag is passed over.
        for (const auto& view : learn.subviews())
            if (auto b = std::dynamic_pointer_cast<abcButton>(view); b && b->tag() == tag) return b;
        ADD_FAILURE() << "no button tagged " << tag;
        return nullptr;
    }

    // The word group panel lying on top of the letter index, if any.
    static std::shared_ptr<WordSelected> wordPanel(const Learn& learn) {
        // Calling back() on an empty vector is undefined, so a grid without subviews is answered
        // first. Otherwise only the topmost view counts: null means that something other than a
        // word panel lies on top, which is how the tests see that the grid is uncovered.
        if (learn.subviews().empty()) return nullptr;
        return std::dynamic_pointer_cast<WordSelected>(learn.subviews().back());
    }

    // Reads the two labels of the loaded cell in section 0, so a star added to the English word is
    // part of the result.
    static std::pair<std::string, std::string> shownPair(NSInteger row) {
        auto cell = std::dynamic_pointer_cast<MyTableViewCell>(
            sharedWordTable()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
        // A row that is not loaded has no cell. The placeholder makes the comparison fail with a
        // readable text instead of dereferencing null.
        if (!cell) return {"(no cell)", ""};
        return {cell->EnglishName->text(), cell->DeutschName->text()};
    }

    // Gives -1 when no row is visible, which cannot be mistaken for row 0.
    static NSInteger firstVisibleRow() {
        const auto rows = sharedWordTable()->indexPathsForVisibleRows();
        return rows.empty() ? -1 : rows.front().row;
    }

    // The tap only starts the close. The panel leaves its parent once the clock has moved on by
    // closeDuration, so the three steps belong together; tests that close with Escape advance the
    // clock themselves.
    void closeWith(UIView& done) {
        tapCentreOf(done);
        RunLoop::main().advance(BaseC::closeDuration);
        settle();
    }

private:
    // Optional so that SetUp can install it after the base fixture is ready and TearDown can drop
    // it before the base goes.
    std::optional<ScopedRandomSource> random_;
};

// The expected sides are a sixth of the width with the fraction cut: 375 / 6 = 62.5 gives 62, and
// 320 / 6 gives 53. All Word forms a sixth row as wide as the five columns with their four gaps:
// on the phone 5 * 62 + 40 = 350, at y = 107 + 5 * 72 = 467.
TEST_F(LearnTest, GridAndAllWordOnThreeScreens) {
    const struct {
        double width, height;
        long side;
        double x0, y0;
        CGRect allWord;
    } cases[] = {
        {375, 667, 62, 15, 107, CGRectMake(15, 467, 350, 62)},
        {768, 1024, 128, 32, 88, CGRectMake(32, 778, 680, 128)},
        {320, 568, 53, 13, 85, CGRectMake(13, 400, 305, 53)},
    };
    // The position in this list is the button's tag and the group index. X is left out, so Y is 23
    // and Z is 24, not 24 and 25.
    const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                             "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "Y", "Z"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto learn = create<Learn>(CGRectMake(0, 0, c.width, c.height));
        EXPECT_EQ(learn->viewWidth1, c.side);
        EXPECT_EQ(learn->tag(), 100);
        EXPECT_EQ(learn->backgroundColor(), UIColor::whiteColor());
        EXPECT_EQ(learn->subviews().front(), learn->doneb);
        // One cell is a button plus a gap of 10, so 72 on the 375 wide screen. Tag 7, the H, is in
        // column 2 of row 1 and is expected at x = 15 + 2 * 72 = 159, y = 107 + 72 = 179.
        const double step = static_cast<double>(c.side) + 10;
        for (long i = 0; i < 25; ++i) {
            auto b = button(*learn, i);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->currentTitle(), letters[i]);
            EXPECT_EQ(b->frame(),
                      // NOLINTNEXTLINE(bugprone-integer-division): i / 5 is the button's row
                      CGRectMake(c.x0 + step * static_cast<double>(i % 5), c.y0 + step * static_cast<double>(i / 5),
                                 static_cast<double>(c.side), static_cast<double>(c.side)))
                << letters[i];
        }
        auto all = button(*learn, Learn::kAllWordsTag);
        ASSERT_TRUE(all);
        EXPECT_EQ(all->currentTitle(), "All Word");
        EXPECT_EQ(all->frame(), c.allWord);
        EXPECT_EQ(learn->subviews().size(), 27u) << "Done, 25 letters, All Word";
    }
    // The columns and rows of the phone grid as the learner sees them.
    auto learn = create<Learn>(CGRectMake(0, 0, 375, 667));
    // Written out as plain numbers, so these two checks do not rest on the formula in the loop: 15
    // + 4 * 72 = 303.
    EXPECT_EQ(button(*learn, 4)->frame().x, 303);
    EXPECT_EQ(button(*learn, 24)->frame(), CGRectMake(303, 395, 62, 62));
}

TEST_F(LearnTest, WordPanelFramesTheTableBetweenTwoBands) {
    const struct {
        double height;
        int tallExtra;
        CGRect bottomBand, done;
    } cases[] = {
        {667, 0, CGRectMake(0, 564, 375, 140), CGRectMake(15, 617, 345, 46)},
        {812, 10, CGRectMake(0, 709, 375, 140), CGRectMake(15, 752, 345, 46)},
        {667.9, 0, CGRectMake(0, 564, 375, 140), CGRectMake(15, 617, 345, 46)},  // cut, not rounded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // Set before the panel is created, because the layout is checked right after construction.
        // It moves only Done: 812 - 50 - 10 = 752, while the bottom band stays at 812 - 103 = 709.
        tallScreenExtra = c.tallExtra;
        // The half point of width must vanish as well, so viewWidth1 is 375. For the height of
        // 667.9, rounding would put the band at 565 instead of 564.
        auto panel = create<WordSelected>(CGRectMake(0, 0, 375.5, c.height));
        EXPECT_EQ(panel->tag(), 110);
        EXPECT_EQ(panel->viewWidth1, 375);
        EXPECT_FALSE(panel->backgroundColor()) << "transparent: the bands and the table cover it";
        // The band starts 30 above the screen, more than its corner radius of 20, so its upper
        // rounded corners are out of sight. The bottom band does the same below: 564 + 140 = 704
        // on a screen 667 high.
        EXPECT_EQ(panel->topBand->frame(), CGRectMake(0, -30, 375, 120));
        EXPECT_EQ(panel->bottomBand->frame(), c.bottomBand);
        for (const auto& band : {panel->topBand, panel->bottomBand}) {
            EXPECT_EQ(band->backgroundColor(), ColorS::tone8());
            EXPECT_EQ(band->layer().cornerRadius(), 20);
            EXPECT_TRUE(band->clipsToBounds());
        }
        EXPECT_EQ(panel->doneb->frame(), c.done);
        // Half of the button's height of 46, which makes its ends full half circles.
        EXPECT_EQ(panel->doneb->layer().cornerRadius(), 23);
        EXPECT_EQ(panel->doneb->layer().borderColor(), UIColor::whiteColor());
        EXPECT_EQ(panel->doneb->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
        const auto& table = sharedWordTable();
        EXPECT_EQ(table->layer().cornerRadius(), 20);
        EXPECT_TRUE(table->clipsToBounds());
        // Subviews run from back to front: the table lies over both bands, and the two buttons lie
        // over the table.
        const std::vector<std::shared_ptr<UIView>> order{panel->topBand, panel->bottomBand, table, panel->reviewButton,
                                                         panel->doneb};
        EXPECT_EQ(panel->subviews(), order);
    }
}

TEST_F(LearnTest, AdoptingTheTableLeavesItsFrameAndItsFormerParent) {
    auto learn = openLearn(375, 812);
    const auto table = sharedWordTable();
    EXPECT_EQ(table->frame(), CGRectMake(0, 50, 375, 697)) << "as the main screen made it";
    // Gives the table another parent and hides it, so the checks after the tap show that the panel
    // really takes it over and makes it visible, not that it was so already.
    auto elsewhere = create<UIView>(CGRectMake(0, 0, 10, 10));
    elsewhere->addSubview(table);
    table->setHidden(true);
    tapCentreOf(*button(*learn, 2));
    EXPECT_TRUE(elsewhere->subviews().empty());
    EXPECT_EQ(table->superview(), wordPanel(*learn).get());
    EXPECT_FALSE(table->isHidden());
    EXPECT_EQ(table->frame(), CGRectMake(0, 50, 375, 697));
}

TEST_F(LearnTest, EachButtonRecordsItsTagAndListsItsPairs) {
    auto learn = openLearn();
    const struct {
        long tag;
        NSInteger selected, rows;
        const char* english;
        const char* spanish;
    } cases[] = {
        {23, 23, 15, "yard", "yarda"},
        {Learn::kAllWordsTag, 26, 2999, "abandon", "abandonar"},
        {24, 24, 1, "zone", "zona"},
        {0, 0, 220, "abandon", "abandonar"},
    };
    // Neighbouring cases differ in their number of rows, so a table still showing the previous
    // group would fail. That matters for the last one: A and All Word begin with the same pair,
    // and only 220 against 2999 rows tells them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        tapCentreOf(*button(*learn, c.tag));
        EXPECT_EQ(selectedGroupIndex, c.selected);
        auto panel = wordPanel(*learn);
        ASSERT_TRUE(panel) << "the table panel covers the grid";
        EXPECT_EQ(panel->frame(), CGRectMake(0, 0, 375, 667));
        EXPECT_EQ(sharedWordTable()->superview(), panel.get());
        EXPECT_EQ(sharedWordTable()->numberOfRows(), c.rows);
        EXPECT_EQ(shownPair(0), std::make_pair(std::string(c.english), std::string(c.spanish)));
        // The panel must be gone before the next round, since it covers the grid and would take
        // the next tap itself.
        closeWith(*panel->doneb);
        EXPECT_FALSE(wordPanel(*learn)) << "the grid is there again";
        EXPECT_EQ(selectedGroupIndex, c.selected) << "closing keeps the choice";
    }
}

TEST_F(LearnTest, AClosedPanelLeavesTheTableAliveWithoutParentForTheNextLetter) {
    auto learn = openLearn();
    const auto table = sharedWordTable();
    tapCentreOf(*button(*learn, 0));
    // A weak pointer, so the test does not keep the panel alive itself. The temporary from lock()
    // in the next line holds it through the close and is released before expired() is asked.
    std::weak_ptr<WordSelected> first = wordPanel(*learn);
    closeWith(*first.lock()->doneb);
    EXPECT_TRUE(first.expired()) << "a closed panel is discarded";
    EXPECT_EQ(table->superview(), nullptr);
    // The same object must come back, not a new table built to replace one that went with the
    // panel.
    EXPECT_EQ(sharedWordTable(), table);

    tapCentreOf(*button(*learn, 1));
    EXPECT_EQ(sharedWordTable(), table);
    EXPECT_EQ(table->superview(), wordPanel(*learn).get());
    EXPECT_EQ(table->numberOfRows(), static_cast<NSInteger>(WordCatalogue::groupSize(1)));
    EXPECT_EQ(shownPair(0).first, WordCatalogue::englishWord(1, 0));
    EXPECT_EQ(shownPair(0).second, WordCatalogue::spanishWord(1, 0));

    // Tapping a row still reaches the main screen.
    log.clear();
    // Converting to a null view gives window coordinates, which window->tap() expects; the
    // rectangle starts out in the table's own.
    const CGRect row =
        table->convertRectToView(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)), nullptr);
    window->tap(CGPointMake(CGRectGetMidX(row), CGRectGetMidY(row)));
    EXPECT_EQ(log.systemLogLines(), std::vector<std::string>{"Num: 2"});
}

TEST_F(LearnTest, TheNextPanelScrollsTheTableBackToItsFirstRow) {
    auto learn = openLearn();
    tapCentreOf(*button(*learn, Learn::kAllWordsTag));
    // Rows are 44 high, so an offset of 4400 puts row 100 at the top.
    sharedWordTable()->setContentOffset({0, 4400}, false);
    settle();
    ASSERT_EQ(firstVisibleRow(), 100);
    closeWith(*wordPanel(*learn)->doneb);

    tapCentreOf(*button(*learn, 2));
    EXPECT_EQ(sharedWordTable()->contentOffset().y, 4400) << "the way back is animated";
    // Halfway through, the offset must lie strictly between both ends, which a jump at either
    // moment would fail. The second half then brings it to exactly 0.
    RunLoop::main().advance(UITableView::scrollAnimationDuration / 2);
    EXPECT_GT(sharedWordTable()->contentOffset().y, 0);
    EXPECT_LT(sharedWordTable()->contentOffset().y, 4400);
    RunLoop::main().advance(UITableView::scrollAnimationDuration / 2);
    settle();
    EXPECT_EQ(sharedWordTable()->contentOffset().y, 0);
    EXPECT_EQ(firstVisibleRow(), 0);
    EXPECT_EQ(shownPair(0).first, WordCatalogue::englishWord(2, 0));
}

TEST_F(LearnTest, LetterKeysPressTheirButtons) {
    auto learn = openLearn();
    const struct {
        Key key;
        NSInteger selected;
        const char* first;
    } cases[] = {{Key::Y, 23, "yard"}, {Key::A, 0, "abandon"}, {Key::Z, 24, "zone"}, {Key::Q, 16, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        window->keyPress(c.key);
        settle();
        EXPECT_EQ(selectedGroupIndex, c.selected);
        auto panel = wordPanel(*learn);
        ASSERT_TRUE(panel);
        if (c.first) {
            EXPECT_EQ(shownPair(0).first, c.first);
        }
        // While the table is open, letters reach it, not the grid beneath.
        window->keyPress(Key::B);
        EXPECT_EQ(selectedGroupIndex, c.selected);
        EXPECT_EQ(wordPanel(*learn), panel);
        window->keyPress(Key::Escape);
        EXPECT_TRUE(panel->isClosing());
        RunLoop::main().advance(BaseC::closeDuration);
    }
    // X has no group: nothing opens and the last choice stands.
    window->keyPress(Key::X);
    EXPECT_FALSE(wordPanel(*learn));
    // 16 is left from Q, the last case of the loop.
    EXPECT_EQ(selectedGroupIndex, 16);
    // Other keys are left to the panel base: Escape closes the grid.
    window->keyPress(Key::Escape);
    EXPECT_TRUE(learn->isClosing());
}

// The two panels overlap in time: the second adopts the table while the first is still sliding,
// and only then does the first one's close finish. Its clean-up may therefore let go of the table
// only if the table is still its own.
TEST_F(LearnTest, ALetterChosenWhileTheTableSlidesAwayKeepsTheTable) {
    auto learn = openLearn();
    window->keyPress(Key::A);
    // Held strongly, so the old panel can still be asked for its parent after it has been removed.
    auto leaving = wordPanel(*learn);
    window->keyPress(Key::Escape);
    window->keyPress(Key::B);  // the sliding panel no longer takes keys: the grid does
    auto coming = wordPanel(*learn);
    ASSERT_NE(coming, leaving);
    RunLoop::main().advance(BaseC::closeDuration);
    settle();
    EXPECT_EQ(leaving->superview(), nullptr);
    EXPECT_EQ(sharedWordTable()->superview(), coming.get()) << "the leaving panel took the table with it";
    EXPECT_EQ(shownPair(0).first, WordCatalogue::englishWord(1, 0));
}

TEST_F(LearnTest, TableKeysScrollTheShownTable) {
    auto learn = openLearn();
    window->keyPress(Key::A);
    tapCentreOf(*button(*learn, Learn::kAllWordsTag));  // covered: the tap reaches the table, not the grid
    EXPECT_EQ(selectedGroupIndex, 0);
    window->keyPress(Key::Escape);
    RunLoop::main().advance(BaseC::closeDuration);
    tapCentreOf(*button(*learn, Learn::kAllWordsTag));
    // Lets the scroll to the first row that comes with opening run out, so the presses start from
    // a still table at offset 0.
    RunLoop::main().advance(UITableView::scrollAnimationDuration);

    const auto& table = sharedWordTable();
    const double end = table->maxContentOffsetY();
    // Up and Down move the selection (the first press takes the row in view) and scroll it
    // into view; the other keys scroll and leave the selection where it is.
    const struct {
        Key key;
        double offset;
        NSInteger selected;
    } presses[] = {
        {Key::Down, 0, 0},
        {Key::Down, 0, 1},
        {Key::Up, 0, 0},
        {Key::PageDown, 12 * 44, 0},
        {Key::Down, 12 * 44, 12},  // row 0 scrolled away: the row in view
        {Key::Up, 11 * 44, 11},    // above the view: scrolled to
        {Key::End, end, 11},
        {Key::PageUp, (2987.0 - 12) * 44, 11},
        {Key::Home, 0, 11},
        {Key::Down, 13 * 44 - table->bounds().height, 12},  // just below the view: its bottom shown
    };
    // Each press starts from the offset and selection the one before it left, so the order of the
    // cases matters. PageDown moves 12 rows, to 528, and leaves row 0 selected out of view; Down
    // then takes row 12 instead of row 1, and Up goes to row 11 at 484. After End, PageUp lands on
    // a whole row again: 2987 - 12 = 2975, at 130900.
    for (const auto& p : presses) {
        SCOPED_TRACE(static_cast<int>(p.key));
        window->keyPress(p.key);
        RunLoop::main().advance(UITableView::scrollAnimationDuration);
        EXPECT_EQ(table->contentOffset().y, p.offset);
        // Must stop the test when nothing is selected, since the lines below dereference the
        // optional path.
        ASSERT_TRUE(table->indexPathForSelectedRow());
        EXPECT_EQ(table->indexPathForSelectedRow()->row, p.selected);
        // After End or Home the selected row can be far out of view and have no cell, so null is
        // accepted here.
        EXPECT_TRUE(table->cellForRowAtIndexPath(*table->indexPathForSelectedRow()) == nullptr ||
                    table->cellForRowAtIndexPath(*table->indexPathForSelectedRow())->isSelected())
            << "a loaded selected row shows as selected";
    }
    EXPECT_EQ(selectedGroupIndex, 26) << "no key reached the grid";
}

TEST_F(LearnTest, AsteriskStarsTheSelectedRowAndRReviewsTheLettersWords) {
    // Declared before the recorder and so destroyed after it: the folder outlives whatever still
    // writes to it.
    storetest::TempDir dir;
    ProgressRecorder::Installed recorder(dir.path() / ProgressStore::kFileName, fixedWallClock(kMorning));
    auto learn = openLearn();
    tapCentreOf(*button(*learn, 2));  // C
    // The opening scroll has to be over for "the row in view" to mean row 0, cabin.
    RunLoop::main().advance(UITableView::scrollAnimationDuration);
    auto panel = wordPanel(*learn);
    ASSERT_TRUE(panel);
    // The Review button sits in the top band, clear of the table and of Done.
    const CGRect review = panel->reviewButton->frame();
    EXPECT_TRUE(RectContains(panel->topBand->frame(), review));
    // The button and the table are both subviews of the panel, so their frames share one
    // coordinate system and can be compared directly.
    EXPECT_LE(CGRectGetMaxY(review), sharedWordTable()->frame().y);

    window->keyPress(Key::Asterisk);  // no row selected: the row in view, which it selects
    EXPECT_EQ(shownPair(0).first, "cabin \u2605");
    EXPECT_EQ(sharedWordTable()->indexPathForSelectedRow()->row, 0);
    window->keyPress(Key::Asterisk);
    EXPECT_EQ(shownPair(0).first, "cabin");
    EXPECT_EQ(shownPair(1).first, "cabinet");
    sharedWordTable()->selectRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), false);
    window->keyPress(Key::Asterisk);
    EXPECT_EQ(shownPair(1).first, "cabinet \u2605");
    EXPECT_EQ(sharedWordTable()->indexPathForSelectedRow()->row, 1) << "still selected";
    recorder.recorder().flush();
    // Opens the file anew instead of asking the recorder, so the star is shown to have reached the
    // disk. Cabin is absent because its second press took the star back.
    EXPECT_EQ(storetest::openProgressStore(dir.path() / ProgressStore::kFileName)->starredWords(),
              (std::vector<std::string>{"cabinet"}));
    window->keyPress(Key::Asterisk);
    EXPECT_EQ(shownPair(1).first, "cabinet");
    recorder.recorder().flush();  // the store's owner takes the mark on its own thread
    EXPECT_TRUE(storetest::openProgressStore(dir.path() / ProgressStore::kFileName)->starredWords().empty());

    window->keyPress(Key::R);
    waitForBackgroundWork();  // the review's words are read on a worker
    // The order matters: the worker has to finish first, then the main loop runs what has become
    // due, and only after that is the review looked for on the panel.
    RunLoop::main().runDue();
    auto sitting = std::dynamic_pointer_cast<Review>(panel->subviews().back());
    ASSERT_TRUE(sitting) << "a review over the word table";
    ASSERT_FALSE(sitting->queue().finished());
    EXPECT_EQ(sitting->queue().current(), "cabinet") << "the selected row's word first";
    // Looks at up to five words and asks finished() before each current(), so a short queue ends
    // the loop early.
    for (int i = 0; i < 5 && !sitting->queue().finished(); ++i) {
        EXPECT_EQ(std::tolower(sitting->queue().current().front()), 'c') << sitting->queue().current();
        window->keyPress(Key::Space);
        window->keyPress(Key::Return);
    }
    EXPECT_EQ(Review::studyChoice(), StudyChoice{}) << "the learner's kept choice is not changed";

    // A star given in that review shows in the table once the review is closed.
    ASSERT_FALSE(sitting->queue().finished());
    // A copy, because the word is still needed after the review has been closed.
    const std::string starred = sitting->queue().current();
    window->keyPress(Key::Asterisk);
    window->keyPress(Key::Escape);
    RunLoop::main().advance(BaseC::closeDuration);
    settle();
    // Turns the word back into its table row. The search counts on the word being in group 2, the
    // C words, from which this review was drawn.
    NSInteger row = 0;
    while (WordCatalogue::englishWord(2, static_cast<std::size_t>(row)) != starred) ++row;
    // shownPair() needs a loaded cell, so the row is scrolled into view. Going to the top first
    // makes scrollByRows() count from row 0, whatever offset the table had.
    sharedWordTable()->scrollToTop(false);
    sharedWordTable()->scrollByRows(row, false);
    settle();
    EXPECT_EQ(shownPair(row).first, starred + " \u2605");
}

}  // namespace
}  // namespace lexivo::testing
