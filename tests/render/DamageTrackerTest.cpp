// The damage tracker names where a kept picture must be drawn again: every kind of change to a
// small tree, applied after a first frame, against the rectangles it must give.
#include "ui/kit/Create.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UIView.h"
#include "ui/render/DamageTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using namespace lexivo;
using render::DamageTracker;
using render::joinRectangles;

namespace {

// A root of 300 x 300 with a panel at (100, 100) holding a child at (10, 10) and a label below
// it; far from them, alone, a box.
struct Tree {
    // Frames are relative to the parent. With the panel at (100, 100), the child shows at (110,
    // 110) in the root and the label at (110, 160), and those are the numbers the tests expect.
    std::shared_ptr<UIView> root = create<UIView>(CGRectMake(0, 0, 300, 300));
    std::shared_ptr<UIView> panel = create<UIView>(CGRectMake(100, 100, 100, 100));
    std::shared_ptr<UIView> child = create<UIView>(CGRectMake(10, 10, 20, 20));
    std::shared_ptr<UILabel> label = create<UILabel>(CGRectMake(10, 60, 80, 30));
    std::shared_ptr<UIView> box = create<UIView>(CGRectMake(0, 250, 40, 40));

    Tree() {
        root->addSubview(panel);
        panel->addSubview(child);
        panel->addSubview(label);
        root->addSubview(box);
        label->setFont(UIFont::systemFontOfSize(10));
        label->setText("one");
    }
};

// One rectangle has to contain the whole area. Two that cover it only between them do not count,
// so a test using this also relies on nearby damage having been joined.
bool covers(const std::vector<CGRect>& rects, const CGRect& want) {
    for (const CGRect& r : rects)
        if (r.x <= want.x && r.y <= want.y && CGRectGetMaxX(r) >= CGRectGetMaxX(want) &&
            CGRectGetMaxY(r) >= CGRectGetMaxY(want))
            return true;
    return false;
}

// The counterpart of covers for areas that must be left alone: a partial overlap is enough to fail
// them.
bool touches(const std::vector<CGRect>& rects, const CGRect& area) {
    for (const CGRect& r : rects)
        if (CGRectIntersectsRect(r, area)) return true;
    return false;
}

struct Change {
    std::string name;
    std::function<void(Tree&)> apply;
    // An empty list is a demand too: the change must then give no damage at all.
    std::vector<CGRect> mustCover;  // root coordinates
    std::vector<CGRect> mustSpare;  // nothing drawn there
};

const CGRect kBox{0, 250, 40, 40};
// The child's place in the root: the panel's 100 plus its own 10 on both axes.
const CGRect kChild{110, 110, 20, 20};

class DamageTrackerTest : public ::testing::Test {
protected:
    // The run loop is shared by the process, so each test starts it afresh with a clock at 0. Time
    // then passes only when a test calls advance(), which lets the animation test stop at a chosen
    // moment.
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().setClock(std::make_shared<ManualClock>(0));
    }
};

// Each call to changes() compares the tree with what the call before it saw and remembers the new
// state. The first has nothing to compare with and gives the whole root, the second finds no
// difference, and forget() brings back the first situation.
TEST_F(DamageTrackerTest, TheFirstFrameAndOneAfterForgetAreWhole) {
    Tree tree;
    DamageTracker tracker;
    EXPECT_EQ(tracker.changes(*tree.root).rects, std::vector<CGRect>{CGRectMake(0, 0, 300, 300)});
    EXPECT_TRUE(tracker.changes(*tree.root).empty());
    tracker.forget();
    EXPECT_EQ(tracker.changes(*tree.root).rects, std::vector<CGRect>{CGRectMake(0, 0, 300, 300)});
}

TEST_F(DamageTrackerTest, EachChangeRedrawsWhereItShowedAndShowsNowAndNothingFar) {
    // Rectangles are in root coordinates. A move needs the old and the new place: the child goes
    // from x 110 to 100 + 50 = 150. When the panel moves by 20, its old and new places together
    // span x 100 to 220, hence the width of 120. Scrolling the bounds by 5 shows the child 5
    // points higher, at y 105.
    const std::vector<Change> changes = {
        {"nothing", [](Tree&) {}, {}, {kBox, kChild}},
        {"a label's text", [](Tree& t) { t.label->setText("two"); }, {{110, 160, 80, 30}}, {kBox, kChild}},
        {"a background colour", [](Tree& t) { t.child->setBackgroundColor(UIColor::blackColor()); }, {kChild}, {kBox}},
        {"a border", [](Tree& t) { t.child->layer().setBorderWidth(2); }, {kChild}, {kBox}},
        {"a move",
         [](Tree& t) { t.child->setFrame(CGRectMake(50, 10, 20, 20)); },
         {kChild, {150, 110, 20, 20}},
         {kBox}},
        {"a parent's move",
         [](Tree& t) { t.panel->setFrame(CGRectMake(120, 100, 100, 100)); },
         {kChild, {130, 110, 20, 20}, {100, 100, 120, 100}},
         {kBox}},
        {"a scroll (bounds origin)",
         [](Tree& t) { t.panel->setBounds(CGRectMake(0, 5, 100, 100)); },
         {kChild, {110, 105, 20, 20}},
         {kBox}},
        {"hidden", [](Tree& t) { t.child->setHidden(true); }, {kChild}, {kBox}},
        {"a parent's alpha", [](Tree& t) { t.panel->setAlpha(0.5); }, {{100, 100, 100, 100}, kChild}, {kBox}},
        {"removed", [](Tree& t) { t.child->removeFromSuperview(); }, {kChild}, {kBox}},
        {"added",
         [](Tree& t) { t.panel->addSubview(create<UIView>(CGRectMake(40, 10, 10, 10))); },
         {{140, 110, 10, 10}},
         {kBox}},
        {"brought to front", [](Tree& t) { t.panel->bringSubviewToFront(t.child.get()); }, {kChild}, {kBox}},
        {"far box only", [](Tree& t) { t.box->setBackgroundColor(UIColor::grayColor()); }, {kBox}, {kChild}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // A new tree and tracker for each case, so that one change cannot show up as damage in the
        // next.
        Tree tree;
        DamageTracker tracker;
        // The result is dropped: this call only records the first frame, without which the next
        // would report the whole root.
        tracker.changes(*tree.root);
        change.apply(tree);
        const auto damage = tracker.changes(*tree.root).rects;
        if (change.mustCover.empty()) {
            EXPECT_TRUE(damage.empty());
        }
        for (const CGRect& want : change.mustCover) EXPECT_TRUE(covers(damage, want)) << want.x << "," << want.y;
        for (const CGRect& spare : change.mustSpare) EXPECT_FALSE(touches(damage, spare)) << spare.x << "," << spare.y;
    }
}

TEST_F(DamageTrackerTest, AViewClippedAwayGivesNoDamageOutsideTheClip) {
    Tree tree;
    tree.panel->setClipsToBounds(true);
    // In the root this view lies at x 0 to 50, while the clipping panel begins at 100, so no part
    // of it can be seen.
    auto outside = create<UIView>(CGRectMake(-100, 0, 50, 50));  // left of the panel, cut off
    tree.panel->addSubview(outside);
    DamageTracker tracker;
    tracker.changes(*tree.root);
    outside->setBackgroundColor(UIColor::blackColor());
    // The colour did change, so an empty result shows that damage is cut to the clip and not
    // merely passed on from the changed view.
    EXPECT_TRUE(tracker.changes(*tree.root).empty());
}

TEST_F(DamageTrackerTest, DrawingPastTheFrameIsRedrawn) {
    Tree tree;
    // A line of large text in a low label reaches above and below it.
    tree.label->setFont(UIFont::systemFontOfSize(40));
    DamageTracker tracker;
    tracker.changes(*tree.root);
    tree.label->setText("tall");
    const auto damage = tracker.changes(*tree.root).rects;
    // The label's box in the root runs from y 160 to 190. The area wanted here runs from 150 to
    // 200, ten points more on either side.
    EXPECT_TRUE(covers(damage, {110, 150, 80, 50})) << "the label's text above and below its box";
}

TEST_F(DamageTrackerTest, ARoundedViewWhoseCornerTheDamageCutsIsDrawnWhole) {
    Tree tree;
    // A rounded, bordered button beside the label, its left corners reached by the label's
    // damage (a stepper's value between its buttons); a rounded view the damage misses, or
    // covers only along a straight edge, is left alone.
    auto button = create<UIView>(CGRectMake(85, 55, 30, 40));
    button->layer().setCornerRadius(12);
    button->layer().setBorderWidth(1);
    tree.panel->addSubview(button);
    // Rounded as well but far from the label, so rounding alone must not bring a view into the
    // damage.
    tree.box->layer().setCornerRadius(12);
    DamageTracker tracker;
    tracker.changes(*tree.root);
    tree.label->setText("two");
    const auto damage = tracker.changes(*tree.root).rects;
    EXPECT_TRUE(covers(damage, {185, 155, 30, 40})) << "the whole button";
    EXPECT_FALSE(touches(damage, kBox));
}

TEST_F(DamageTrackerTest, AnAnimationRedrawsEachFrameAndStopsWhenItEnds) {
    Tree tree;
    DamageTracker tracker;
    tracker.changes(*tree.root);
    // The frame is set inside the block, yet the move is spread over 0.2 seconds of the manual
    // clock.
    UIView::animateWithDuration(0.2, [&] { tree.child->setFrame(CGRectMake(60, 10, 20, 20)); });
    RunLoop::main().advance(0.1);
    auto mid = tracker.changes(*tree.root).rects;
    EXPECT_TRUE(covers(mid, kChild)) << "where it was";
    // The clock now stands at 0.3, past the end at 0.2. The next call must still report the last
    // step, and the one after it nothing, or a finished animation would keep the screen redrawing.
    RunLoop::main().advance(0.2);
    EXPECT_TRUE(covers(tracker.changes(*tree.root).rects, {160, 110, 20, 20})) << "where it ends";
    EXPECT_TRUE(tracker.changes(*tree.root).empty());
}

// A list that scrolls: an opaque panel that clips, with rows, and a badge drawn over it.
struct ScrollingTree {
    // In the root the list spans y 100 to 200, with its rows at 140 and 180. The badge spans y 90
    // to 130, so its lower 30 points lie over the list and its upper 10 outside.
    std::shared_ptr<UIView> root = create<UIView>(CGRectMake(0, 0, 300, 300));
    std::shared_ptr<UIView> list = create<UIView>(CGRectMake(0, 100, 300, 100));
    std::shared_ptr<UIView> row = create<UIView>(CGRectMake(0, 40, 300, 20));
    std::shared_ptr<UIView> other = create<UIView>(CGRectMake(0, 80, 300, 20));
    std::shared_ptr<UIView> badge = create<UIView>(CGRectMake(250, 90, 40, 40));

    ScrollingTree() {
        root->addSubview(list);
        list->setClipsToBounds(true);
        // The opaque background matters: the test below with a half-transparent one gets no move,
        // because what lies under the list would be carried along.
        list->setBackgroundColor(UIColor::whiteColor());
        list->addSubview(row);
        list->addSubview(other);
        root->addSubview(badge);
    }
};

TEST_F(DamageTrackerTest, AScrollByWholePixelsMovesThePixelsAndDrawsOnlyTheStripScrolledIn) {
    ScrollingTree tree;
    DamageTracker tracker;
    // The second argument is the scale in pixels per point. It decides whether a scroll comes to
    // whole pixels.
    tracker.changes(*tree.root, 2);
    tree.list->setBounds(CGRectMake(0, 10.5, 300, 100));  // 21 pixels at scale 2
    const auto damage = tracker.changes(*tree.root, 2);
    ASSERT_EQ(damage.moves.size(), 1u);
    // A move names the area whose pixels are kept and how far the content scrolled, both in
    // points.
    EXPECT_EQ(damage.moves[0], (DamageTracker::Move{{0, 100, 300, 100}, {0, 10.5}}));
    // The list ends at y 200 and its content went up by 10.5, so what lies from 189.5 down has no
    // earlier pixels to reuse.
    EXPECT_TRUE(covers(damage.rects, {0, 189.5, 300, 10.5})) << "the strip scrolled into sight";
    // The badge does not scroll, but its pixels lie in the area that is moved, so this part has to
    // be drawn again in its place.
    EXPECT_TRUE(covers(damage.rects, {250, 100, 40, 30})) << "the badge where it lies over the list";
    EXPECT_FALSE(touches(damage.rects, {250, 90, 40, 10})) << "the badge outside the list stays";
    EXPECT_FALSE(touches(damage.rects, {0, 130, 200, 40})) << "the rows moved, not drawn";
}

TEST_F(DamageTrackerTest, AScrollThatCannotMoveWholePixelsOrWithAChangedRowIsDrawn) {
    {
        ScrollingTree tree;
        DamageTracker tracker;
        tracker.changes(*tree.root, 2);
        // At scale 2 this is 20.5 pixels, and pixels cannot be shifted by a half, so the content
        // is drawn anew.
        tree.list->setBounds(CGRectMake(0, 10.25, 300, 100));  // half a pixel
        const auto damage = tracker.changes(*tree.root, 2);
        EXPECT_TRUE(damage.moves.empty());
        EXPECT_TRUE(covers(damage.rects, {0, 130, 300, 20})) << "the rows drawn where they are now";
    }
    {
        ScrollingTree tree;
        tree.list->setBackgroundColor(UIColor::initWithWhite(1, 0.5));  // what is under it shows
        DamageTracker tracker;
        tracker.changes(*tree.root, 2);
        tree.list->setBounds(CGRectMake(0, 10, 300, 100));
        EXPECT_TRUE(tracker.changes(*tree.root, 2).moves.empty());
    }
    {
        ScrollingTree tree;
        DamageTracker tracker;
        tracker.changes(*tree.root, 2);
        tree.list->setBounds(CGRectMake(0, 10, 300, 100));
        // Two changes fall in one frame. The scroll takes the row from y 140 to 130 in the root,
        // and the pixels moved there still show it without the new colour.
        tree.row->setBackgroundColor(UIColor::blackColor());
        const auto damage = tracker.changes(*tree.root, 2);
        // A changed row does not cancel the move; it adds its own rectangle on top of it.
        ASSERT_EQ(damage.moves.size(), 1u);
        EXPECT_TRUE(covers(damage.rects, {0, 130, 300, 20})) << "the changed row where it is now";
        EXPECT_TRUE(covers(damage.rects, {0, 140, 300, 10})) << "where its old pixels went";
    }
}

// The limit is the largest number of rectangles that may come back. Below it only those that
// overlap or lie close are joined; above it even distant ones must be, starting with the pair that
// costs the least.
TEST(JoinRectangles, JoinsWhatOverlapsOrLiesCloseAndKeepsFarOnesApart) {
    struct Case {
        const char* name;
        std::vector<CGRect> in;
        std::size_t limit;
        std::vector<CGRect> out;
    };
    // In the chain the first two rectangles are 10 apart, and the third, from x 8 to 22, bridges
    // them, so joining has to go on until nothing more meets. In the last case joining the first
    // two gives 110 x 10, far less than the 410 x 410 that the first and third would take.
    const std::vector<Case> cases = {
        {"empties dropped", {{0, 0, 0, 5}, {1, 1, 2, 2}}, 8, {{1, 1, 2, 2}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 8, {{0, 0, 15, 15}}},
        {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 8, {{0, 0, 20, 10}}},
        {"far apart", {{0, 0, 10, 10}, {200, 200, 10, 10}}, 8, {{0, 0, 10, 10}, {200, 200, 10, 10}}},
        {"a chain joined whole", {{0, 0, 10, 10}, {20, 0, 10, 10}, {8, 0, 14, 10}}, 8, {{0, 0, 30, 10}}},
        {"over the limit, the cheapest pair",
         {{0, 0, 10, 10}, {100, 0, 10, 10}, {400, 400, 10, 10}},
         2,
         {{0, 0, 110, 10}, {400, 400, 10, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = joinRectangles(c.in, c.limit);
        // Sorted by x because the order of the result is not part of what is tested. No two
        // expected rectangles in a case share an x, so this gives one fixed order.
        std::sort(out.begin(), out.end(), [](const CGRect& a, const CGRect& b) { return a.x < b.x; });
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
