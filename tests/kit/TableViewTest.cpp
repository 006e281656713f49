// The table: rows asked for only as they come into view, kept while visible; scrolling by
// wheel, drag (with momentum and the edge bounce) and setContentOffset; selection.

#include "KitFixture.h"

#include "ui/kit/UIScreen.h"
#include "ui/kit/UITableView.h"
#include "ui/widgets/MyTableViewCell.h"

#include <map>
#include <vector>

namespace lexivo::testing {
namespace {

// Measures how a table view treats its data source and how its content offset answers the wheel,
// the finger, the keys and the program. CountingSource plays both data source and delegate: it
// counts the cell requests per row and lists the selected rows. The fixture puts a table of 2999
// rows into the window, and a test then sends input through the window or calls the table
// directly. Cells first load when the loop runs a layout pass, so most tests begin with
// loop().runDue(). Animations and momentum move on only as the loop's clock is advanced.
class CountingSource : public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit CountingSource(NSInteger rowCount) : rows(rowCount) {}
    NSInteger rows;
    int countCalls = 0;
    std::map<NSInteger, int> cellCalls;
    std::vector<NSInteger> selected;

    NSInteger tableViewNumberOfRowsInSection(UITableView&, NSInteger) override {
        ++countCalls;
        return rows;
    }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
        ++cellCalls[path.row];
        // Builds a new cell for each request and takes none from the reuse pool, so a cell carries
        // no state over from an earlier showing of its row.
        auto cell = create<MyTableViewCell>(UITableViewCellStyle::Default, "MyCell");
        cell->EnglishName->setText("word " + std::to_string(path.row));
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
        selected.push_back(path.row);
    }

    std::vector<NSInteger> rowsAsked() const {
        std::vector<NSInteger> rowsList;
        // The map is ordered by row, so the list comes out ascending and without repeats, ready to
        // compare with range().
        for (auto& [row, n] : cellCalls) rowsList.push_back(row);
        return rowsList;
    }
    int totalCellCalls() const {
        int total = 0;
        for (auto& [row, n] : cellCalls) total += n;
        return total;
    }
};

// Both ends are included: range(2, 4) gives 2, 3, 4. A first beyond last gives an empty list.
std::vector<NSInteger> range(NSInteger first, NSInteger last) {
    std::vector<NSInteger> rows;
    for (NSInteger r = first; r <= last; ++r) rows.push_back(r);
    return rows;
}

class TableViewTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        source = std::make_shared<CountingSource>(2999);
        // The table's top is at y = 50 in the window, so with the content at the top a point p
        // points into row r is tapped at 50 + r * 44 + p.
        table = create<UITableView>(CGRectMake(0, 50, 375, 552));
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
    }
    std::vector<NSInteger> visibleRows() {
        std::vector<NSInteger> rows;
        for (auto& path : table->indexPathsForVisibleRows()) rows.push_back(path.row);
        return rows;
    }
    // The fixture has to own the source: the table does not keep its data source alive, as the
    // test with a gone source shows.
    std::shared_ptr<CountingSource> source;
    std::shared_ptr<UITableView> table;
};

TEST_F(TableViewTest, AsksOnlyForTheVisibleRowsOfAThousandsLongList) {
    EXPECT_EQ(source->totalCellCalls(), 0) << "nothing is asked before the table is laid out";
    loop().runDue();
    // 552 points of 44-point rows: rows 0 to 12 show.
    EXPECT_EQ(source->rowsAsked(), range(0, 12));
    EXPECT_EQ(visibleRows(), range(0, 12));
    const auto cells = table->visibleCells();
    ASSERT_EQ(cells.size(), 13u);
    // Cell frames are in content coordinates, so row 3 starts at 3 * 44 = 132 and the table's own
    // y of 50 does not enter.
    EXPECT_EQ(cells[3]->frame(), CGRectMake(0, 132, 375, 44));
    EXPECT_EQ(table->contentSize().height, 2999 * 44);

    loop().runDue();
    EXPECT_EQ(source->totalCellCalls(), 13) << "visible cells are kept, not asked for again";
}

TEST_F(TableViewTest, WheelScrollingAsksOnlyForRowsThatComeIntoView) {
    loop().runDue();
    // 88 points are two rows: the view now spans 88 to 640 of the content, and 640 / 44 = 14.5
    // makes row 14 the last one showing.
    EXPECT_TRUE(window->scroll({100, 300}, 0, 88));
    loop().runDue();
    EXPECT_EQ(table->contentOffset().y, 88);
    EXPECT_EQ(visibleRows(), range(2, 14));
    EXPECT_EQ(source->rowsAsked(), range(0, 14));
    // The first 13 cells plus rows 13 and 14; the eleven rows that stayed in view were not asked
    // for again.
    EXPECT_EQ(source->totalCellCalls(), 15);

    window->scroll({100, 300}, 0, -1000);
    EXPECT_EQ(table->contentOffset().y, 0) << "the wheel stops at the edges";
    window->scroll({100, 300}, 0, 1e9);
    EXPECT_EQ(table->contentOffset().y, 2999 * 44 - 552);
    EXPECT_EQ(visibleRows(), range(2986, 2998));
    // The 15 calls so far, at most 13 for the return to the top and 13 for the end make 41. The
    // nearly 3000 rows jumped over must cost nothing.
    EXPECT_LT(source->totalCellCalls(), 45);
}

TEST_F(TableViewTest, TappingARowSelectsItAndTellsTheDelegate) {
    loop().runDue();
    window->tap({100, 50 + 5 * 44 + 10});
    EXPECT_EQ(source->selected, std::vector<NSInteger>{5});
    ASSERT_TRUE(table->indexPathForSelectedRow());
    EXPECT_EQ(table->indexPathForSelectedRow()->row, 5);
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_FALSE(cell->selectedBackgroundView()->isHidden()) << "the selected row stays shown as selected";

    // Selection is single: choosing row 7 takes the selected state off the cell of row 5.
    window->tap({100, 50 + 7 * 44 + 10});
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(source->selected, (std::vector<NSInteger>{5, 7}));

    // Scrolled away and back: the row comes back selected.
    window->scroll({100, 300}, 0, 2000);
    window->scroll({100, 300}, 0, -2000);
    // 2000 points are some 45 rows, so row 7 left the view, and the source's new cells know of no
    // selection. The table itself has to mark the returning cell.
    EXPECT_TRUE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(7, 0))->isSelected());
}

TEST_F(TableViewTest, DragScrollsAndAFlickCarriesOnThenSlowsDown) {
    loop().runDue();
    window->touchBegan({100, 500});
    // Ten moves of 30 points, 0.01 s apart: 300 points in 0.1 s, which is the 3000 points/s the
    // coasting distance below is worked out from.
    for (int i = 1; i <= 10; ++i) {
        loop().advance(0.01);
        window->touchMoved({100, 500 - 30.0 * i});
    }
    window->touchEnded({100, 200});
    EXPECT_TRUE(source->selected.empty()) << "a drag selects nothing";
    const double released = table->contentOffset().y;
    // The finger travelled 300 points, but the first move of 30 is used up in getting past the
    // slop, which leaves nine moves: 270.
    EXPECT_NEAR(released, 270, 1e-9) << "the content follows the finger once it moved past the slop";
    EXPECT_TRUE(table->isDecelerating());
    loop().advance(0.1);
    const double early = table->contentOffset().y;
    EXPECT_GT(early, released);
    loop().advance(5);
    EXPECT_FALSE(table->isDecelerating());
    const double rest = table->contentOffset().y;
    EXPECT_GT(rest, early);
    // Released at 3000 points/s and slowed by 0.998 per millisecond: about 3000 / 2.002 points.
    EXPECT_NEAR(rest - released, 1498, 30);
    EXPECT_FALSE(loop().nextDeadline().has_value()) << "at rest the loop sleeps";
}

TEST_F(TableViewTest, PullingPastTheTopBouncesBack) {
    loop().runDue();
    window->touchBegan({100, 100});
    for (int i = 1; i <= 20; ++i) {
        loop().advance(0.02);
        window->touchMoved({100, 100 + 10.0 * i});
    }
    EXPECT_LT(table->contentOffset().y, 0);
    EXPECT_GT(table->contentOffset().y, -190) << "the rubber band gives less than the finger";
    // The pause lets the finger's speed die away, so the return starts from a standstill and not
    // from a flick.
    loop().advance(0.2);  // hold still, then let go
    window->touchMoved({100, 300});
    window->touchEnded({100, 300});
    loop().advance(2);
    // Exact on purpose: the bounce has to end on the edge itself, not merely close to it.
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_FALSE(table->isDecelerating());
}

TEST_F(TableViewTest, AFlickIntoTheTopEdgeOvershootsThenSettlesOnIt) {
    loop().runDue();
    table->setContentOffset({0, 100}, false);
    window->touchBegan({100, 100});
    for (int i = 1; i <= 6; ++i) {
        loop().advance(0.01);
        window->touchMoved({100, 100 + 30.0 * i});
    }
    window->touchEnded({100, 280});  // 3000 points/s towards the top
    double lowest = table->contentOffset().y;
    // Goes frame by frame because one long advance would show only the settled offset and miss the
    // overshoot. The limit of 5 s ends the loop if the table never comes to rest.
    while (table->isDecelerating() && clock->now() < 5) {
        loop().advance(RunLoop::frameInterval);
        lowest = std::min(lowest, table->contentOffset().y);
    }
    EXPECT_LT(lowest, -5) << "the content runs past the edge";
    EXPECT_GT(lowest, -200) << "but not far";
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_LT(clock->now(), 2);
}

// Any finite point is a place a finger can go: a drag or a flick to the far end of the number
// line leaves the table at rest inside its content, asking only for rows that exist.
TEST_F(TableViewTest, ADragToHugeCoordinatesEndsAtAnEdge) {
    // A finger going up (negative y) scrolls towards the end, share 1, and one going down towards
    // the top, share 0. The values of 1.7e308 lie just below the largest double, so dividing such
    // a distance by 0.01 s would already overflow to infinity.
    const struct {
        double to;
        double restsAt;  // the offset, as a share of the largest one
    } cases[] = {{-1e25, 1}, {1e25, 0}, {-1.7e308, 1}, {1.7e308, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        table->setContentOffset({0, 1000}, false);
        loop().runDue();
        window->touchBegan({100, 300});
        loop().advance(0.01);
        // A small ordinary move comes first, so the huge one arrives in the middle of a gesture.
        window->touchMoved({100, 320});
        loop().advance(0.01);
        window->touchMoved({100, c.to});
        // The clock has not moved since the last touchMoved, so these two samples are zero seconds
        // apart.
        window->touchEnded({100, c.to});
        loop().advance(10);
        EXPECT_FALSE(table->isDecelerating());
        const double maxY = table->contentSize().height - table->frame().height;
        EXPECT_EQ(table->contentOffset().y, c.restsAt * maxY);
        for (auto row : visibleRows()) EXPECT_TRUE(row >= 0 && row < 2999) << row;
    }
}

TEST_F(TableViewTest, AnimatedContentOffsetEasesThereAndLoadsTheNewRows) {
    loop().runDue();
    table->setContentOffset({0, 4400}, true);
    // Starting the animation moves nothing yet; the offset changes once the clock does.
    EXPECT_EQ(table->contentOffset().y, 0);
    loop().advance(0.15);
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_LT(table->contentOffset().y, 4400);
    loop().advance(0.15);
    EXPECT_EQ(table->contentOffset().y, 4400);
    // 4400 / 44 = 100 is the first row, and (4400 + 552) / 44 = 112.5 makes row 112 the last, half
    // shown.
    EXPECT_EQ(visibleRows(), range(100, 112));
}

// The keys of a desktop: 2,999 rows of 44 points in a 552-point table, so a screen is 12 rows
// and the last offset is 2999 x 44 - 552 = 131404, which is not on a row boundary.
TEST_F(TableViewTest, KeyboardScrollingLandsOnRowsAndStopsAtTheEnds) {
    constexpr double kEnd = 2999 * 44 - 552;
    // A screen is 12 * 44 = 528 points, less than the 552 shown, so a strip of the old screen
    // stays in view. From kEnd, 20 points below the top of row 2986, a row up only completes that
    // row. From -50 the step counts from the top: 0 + 44, not -50 + 44.
    const struct {
        const char* what;
        double from;
        // A plain function pointer is enough because the lambdas capture nothing and get the table
        // as an argument.
        void (*press)(UITableView&);
        double to;
    } cases[] = {
        {"down a row", 0, [](UITableView& t) { t.scrollByRows(1, false); }, 44},
        {"down from between rows completes the row", 30, [](UITableView& t) { t.scrollByRows(1, false); }, 44},
        {"up from between rows completes the row", 30, [](UITableView& t) { t.scrollByRows(-1, false); }, 0},
        {"up a row", 88, [](UITableView& t) { t.scrollByRows(-1, false); }, 44},
        {"up at the top stays", 0, [](UITableView& t) { t.scrollByRows(-1, false); }, 0},
        {"down from a bounce above the top", -50, [](UITableView& t) { t.scrollByRows(1, false); }, 44},
        {"a screen down", 0, [](UITableView& t) { t.scrollByScreens(1, false); }, 528},
        {"a screen up", 1056, [](UITableView& t) { t.scrollByScreens(-1, false); }, 528},
        {"a screen up near the top", 100, [](UITableView& t) { t.scrollByScreens(-1, false); }, 0},
        {"a screen down near the end", kEnd - 100, [](UITableView& t) { t.scrollByScreens(1, false); }, kEnd},
        {"down at the end stays", kEnd, [](UITableView& t) { t.scrollByRows(1, false); }, kEnd},
        {"up from the end", kEnd, [](UITableView& t) { t.scrollByRows(-1, false); }, 2986 * 44},
        {"to the end", 5000, [](UITableView& t) { t.scrollToBottom(false); }, kEnd},
        {"to the top", 5000, [](UITableView& t) { t.scrollToTop(false); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table->setContentOffset({0, c.from}, false);
        c.press(*table);
        EXPECT_EQ(table->contentOffset().y, c.to);
    }
    table->setContentOffset({0, kEnd}, false);
    EXPECT_EQ(visibleRows(), range(2986, 2998)) << "the last row is shown whole";
}

TEST_F(TableViewTest, AnimatedKeyScrollsEaseAndQuickPressesAddUp) {
    loop().runDue();
    table->scrollByScreens(1, true);
    loop().advance(0.1);
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_LT(table->contentOffset().y, 528);
    table->scrollByScreens(1, true);  // counts from where the first is heading, not from here
    // One full duration from the second press has to do for the remaining way, whatever was left
    // of the first animation.
    loop().advance(UITableView::scrollAnimationDuration);
    EXPECT_EQ(table->contentOffset().y, 1056);
    EXPECT_EQ(visibleRows(), range(24, 36));
}

TEST_F(TableViewTest, KeyScrollingInATableThatFitsStaysAtTheTop) {
    // Three rows are 132 points in a 552-point table, so content height less table height is -420.
    // The largest offset has to be held at 0, or scrolling to the end would pull the rows down.
    source->rows = 3;
    table->reloadData();
    table->scrollByScreens(1, false);
    EXPECT_EQ(table->contentOffset().y, 0);
    table->scrollToBottom(false);
    EXPECT_EQ(table->contentOffset().y, 0);
    source->rows = 0;
    table->reloadData();
    table->scrollByRows(1, false);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TableViewTest, ReloadAsksAgainAndClearsTheSelection) {
    loop().runDue();
    window->tap({100, 60});
    source->rows = 3;
    table->reloadData();
    loop().runDue();
    EXPECT_EQ(visibleRows(), range(0, 2));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    // Once for the first layout and once after the reload: reloadData() gives up the cells kept so
    // far, even for a row that stays in view.
    EXPECT_EQ(source->cellCalls[0], 2);
}

TEST_F(TableViewTest, AHiddenOrDetachedTableAsksNothingAndSurvivesAGoneDataSource) {
    auto lone = create<UITableView>();
    auto counting = std::make_shared<CountingSource>(10);
    lone->setDataSource(counting);
    lone->layoutIfNeeded();
    EXPECT_EQ(counting->totalCellCalls(), 0) << "no frame, no rows";
    // This was the only owner, so the source is destroyed here. The frame set next would make room
    // for rows, and the layout has to manage without anyone to ask.
    counting.reset();
    lone->setFrame(CGRectMake(0, 0, 100, 100));
    lone->layoutIfNeeded();
    EXPECT_TRUE(lone->visibleCells().empty());
}

TEST_F(TableViewTest, DequeueGivesBackRegisteredCells) {
    table->registerClass<MyTableViewCell>("MyCell");
    auto cell = table->dequeueReusableCellWithIdentifier("MyCell");
    // No cell has been shown or given back yet, so the pool is empty and the table makes one from
    // the registered class. An identifier nobody registered gives null.
    ASSERT_TRUE(std::dynamic_pointer_cast<MyTableViewCell>(cell));
    EXPECT_EQ(cell->reuseIdentifier(), "MyCell");
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("Other"));
}

// A row's separator is one device pixel: when the screen's scale changes (a resized window),
// rows on screen and rows taken back from the reuse pool follow it.
TEST_F(KitFixture, RowSeparatorsFollowTheScreensScale) {
    // The scale belongs to the one main screen and would leak into later tests. A destructor puts
    // it back even when an ASSERT leaves the test early.
    struct ScaleRestorer {
        ~ScaleRestorer() { UIScreen::mainScreen().setScale(1); }
    } restore;
    UIScreen::mainScreen().setScale(1);
    auto shown = create<UITableViewCell>(UITableViewCellStyle::Default, "Row");
    shown->setFrame({0, 0, 375, 44});
    window->addSubview(shown);
    // Stays outside the window, so the window's scale notice does not reach it; it has to catch up
    // when it is added.
    auto pooled = create<UITableViewCell>(UITableViewCellStyle::Default, "Row");
    pooled->setFrame({0, 0, 375, 44});
    ASSERT_EQ(shown->separatorView()->frame().height, 1);

    UIScreen::mainScreen().setScale(2);
    window->screenScaleDidChange();
    window->layoutIfNeeded();
    // At scale 2 a device pixel is 0.5 points: the line sits at 44 - 0.5 = 43.5 and runs from the
    // 15-point inset to the right edge, 375 - 15 = 360.
    EXPECT_EQ(shown->separatorView()->frame(), CGRectMake(15, 43.5, 360, 0.5));
    window->addSubview(pooled);
    EXPECT_EQ(pooled->separatorView()->frame(), CGRectMake(15, 43.5, 360, 0.5));
}

}  // namespace
}  // namespace lexivo::testing
