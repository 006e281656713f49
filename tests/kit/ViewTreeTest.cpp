// The view tree: adding order, moving between parents, removal with the children, tags,
// coordinates, and the geometry helpers.

#include "KitFixture.h"

#include "ui/kit/UIButton.h"

namespace lexivo::testing {
namespace {

class ViewTreeTest : public KitFixture {};

// Plain pointers let a whole order be compared in one check. They own nothing, so they are good
// only while the views are held elsewhere.
std::vector<UIView*> children(const UIView& v) {
    std::vector<UIView*> out;
    for (auto& c : v.subviews()) out.push_back(c.get());
    return out;
}

TEST_F(ViewTreeTest, SubviewsKeepAddingOrderAndAddingAgainMovesToTheTop) {
    auto parent = create<UIView>(CGRectMake(0, 0, 100, 100));
    auto a = create<UIView>(CGRectZero), b = create<UIView>(CGRectZero), c = create<UIView>(CGRectZero);
    parent->addSubview(a);
    parent->addSubview(b);
    parent->addSubview(c);
    EXPECT_EQ(children(*parent), (std::vector<UIView*>{a.get(), b.get(), c.get()}));
    // A child that is already there is moved, not listed twice: a, b, c becomes b, c, a.
    parent->addSubview(a);
    EXPECT_EQ(children(*parent), (std::vector<UIView*>{b.get(), c.get(), a.get()}));
    parent->bringSubviewToFront(b.get());
    EXPECT_EQ(children(*parent), (std::vector<UIView*>{c.get(), a.get(), b.get()}));
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(children(*parent), (std::vector<UIView*>{b.get(), c.get(), a.get()}));
}

TEST_F(ViewTreeTest, AddingMovesAViewFromItsFormerParent) {
    auto first = create<UIView>(CGRectZero), second = create<UIView>(CGRectZero);
    auto child = create<UIView>(CGRectZero);
    first->addSubview(child);
    second->addSubview(child);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(child->superview(), second.get());
}

TEST_F(ViewTreeTest, RemovalTakesTheChildrenAndReleasesTheSubtree) {
    auto parent = create<UIView>(CGRectZero);
    // Weak pointers watch the views without keeping them alive. Once the inner block ends, the
    // child is held only through the parent and the grandchild only through the child.
    std::weak_ptr<UIView> weakChild, weakGrandchild;
    {
        auto child = create<UIView>(CGRectZero);
        auto grandchild = create<UIView>(CGRectZero);
        child->addSubview(grandchild);
        parent->addSubview(child);
        weakChild = child;
        weakGrandchild = grandchild;
    }
    // This handle keeps the child alive when the parent lets go of it, so that it can still be
    // examined. Dropping it further down must then free both views.
    auto child = weakChild.lock();
    child->removeFromSuperview();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->subviews().size(), 1u) << "the children go with it";
    child.reset();
    EXPECT_TRUE(weakChild.expired());
    EXPECT_TRUE(weakGrandchild.expired());
}

TEST_F(ViewTreeTest, AViewCannotBeAddedInsideItself) {
    auto outer = create<UIView>(CGRectZero), inner = create<UIView>(CGRectZero);
    outer->addSubview(inner);
    // Both calls must change nothing. Since a parent keeps its children alive, a view placed
    // inside its own descendant or itself would form a ring that is never released and that a walk
    // of the tree would never leave.
    inner->addSubview(outer);
    outer->addSubview(outer);
    EXPECT_EQ(outer->superview(), nullptr);
    EXPECT_EQ(children(*outer), std::vector<UIView*>{inner.get()});
    EXPECT_TRUE(inner->subviews().empty());
}

TEST_F(ViewTreeTest, ParentsDoNotKeepChildrenPointingAtThemAfterDestruction) {
    auto child = create<UIView>(CGRectZero);
    {
        auto parent = create<UIView>(CGRectZero);
        parent->addSubview(child);
    }
    // The child outlives its parent here, and superview() hands out a plain pointer. The parent
    // has to clear that link as it is destroyed, or the child would point at freed memory.
    EXPECT_EQ(child->superview(), nullptr);
}

TEST_F(ViewTreeTest, FrameBoundsAndCenter) {
    auto v = create<UIView>(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(v->bounds(), CGRectMake(0, 0, 100, 50));
    // The centre is the origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(v->center(), CGPointMake(60, 45));
    v->setCenter(CGPointMake(50, 50));
    // Setting the centre keeps the size and moves the origin: 50 - 100 / 2 = 0 and 50 - 50 / 2 =
    // 25.
    EXPECT_EQ(v->frame(), CGRectMake(0, 25, 100, 50));
}

TEST_F(ViewTreeTest, PointsConvertThroughFramesAndBoundsOrigins) {
    auto outer = create<UIView>(CGRectMake(10, 20, 300, 300));
    auto scrolled = create<UIView>(CGRectMake(5, 5, 200, 200));
    scrolled->setBounds(CGRectMake(0, 100, 200, 200));  // content scrolled up by 100
    auto inner = create<UIView>(CGRectMake(0, 150, 50, 50));
    window->addSubview(outer);
    outer->addSubview(scrolled);
    scrolled->addSubview(inner);
    // Each step up adds the view's frame origin and takes away the parent's bounds origin. (1, 2)
    // becomes (1, 152) in the scrolled content, (1, 52) after its offset of 100, (6, 57) in outer
    // and (16, 77) in the window, which nullptr stands for.
    EXPECT_EQ(inner->convertPointToView({1, 2}, nullptr), CGPointMake(16, 77));
    EXPECT_EQ(inner->convertPointFromView({16, 77}, nullptr), CGPointMake(1, 2));
    // Hit testing must use the same conversion: without the bounds offset, inner would be looked
    // for 100 points lower.
    EXPECT_EQ(window->hitTest({16, 77}), inner.get());
    EXPECT_EQ(inner->window(), window.get());
}

TEST_F(ViewTreeTest, ViewWithTagSearchesDepthFirst) {
    auto root = create<UIView>(CGRectZero);
    auto a = create<UIView>(CGRectZero), b = create<UIView>(CGRectZero), deep = create<UIView>(CGRectZero);
    a->setTag(100);
    deep->setTag(33);
    b->setTag(33);
    a->addSubview(deep);
    root->addSubview(a);
    root->addSubview(b);
    // Both deep and b carry tag 33. Although b is nearer the root, the whole subtree of a is
    // searched before it, so deep is found.
    EXPECT_EQ(root->viewWithTag(33), deep.get());
    EXPECT_EQ(root->viewWithTag(5), nullptr);
}

TEST_F(ViewTreeTest, ButtonStateFallsBackToTheNormalState) {
    auto button = create<UIButton>(CGRectMake(0, 0, 80, 40));
    EXPECT_EQ(button->currentTitleColor(), UIColor::whiteColor()) << "custom buttons start white";
    button->setTitle("Next", UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
    button->setEnabled(false);
    // The disabled state was given a colour but no title. The fallback works for each property by
    // itself: the title comes from the normal state while the colour is the disabled one.
    EXPECT_EQ(button->titleLabel()->text(), "Next");
    EXPECT_EQ(button->titleLabel()->textColor(), UIColor::grayColor());
    button->setEnabled(true);
    EXPECT_EQ(button->titleLabel()->textColor(), UIColor::blackColor());
    EXPECT_EQ(button->titleLabel()->frame(), button->bounds());
    button->setFrame(CGRectMake(0, 0, 120, 50));
    EXPECT_EQ(button->titleLabel()->frame(), CGRectMake(0, 0, 120, 50)) << "the title follows the size";
}

// Counts its layouts.
class LayoutCounter : public UIView {
public:
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST_F(ViewTreeTest, LayoutFromTheRootReachesEveryViewMarkedAndOnlyThose) {
    auto root = create<UIView>(CGRectMake(0, 0, 100, 100));
    auto branch = create<UIView>(CGRectMake(0, 0, 50, 50));
    auto deep = create<LayoutCounter>(CGRectMake(0, 0, 10, 10));
    auto still = create<LayoutCounter>(CGRectMake(0, 0, 10, 10));
    root->addSubview(branch);
    branch->addSubview(deep);
    root->addSubview(still);
    // This first pass uses up the layouts left pending by creating and adding the views. The later
    // checks compare with the counts taken after it, so they do not depend on how many layouts the
    // setup causes.
    root->layoutIfNeeded();
    const int deepBefore = deep->layouts, stillBefore = still->layouts;

    deep->setNeedsLayout();
    // Only deep was marked, yet the call starts at the root, so the pass has to find its way down
    // through branch, which nobody marked directly.
    root->layoutIfNeeded();
    EXPECT_EQ(deep->layouts, deepBefore + 1) << "a view deep in the tree, marked";
    EXPECT_EQ(still->layouts, stillBefore) << "a view not marked";

    // Marked before it joined the tree: its new ancestors learn of it as it is added.
    auto late = create<LayoutCounter>(CGRectMake(0, 0, 10, 10));
    late->setNeedsLayout();
    const int lateBefore = late->layouts;
    branch->addSubview(late);
    root->layoutIfNeeded();
    EXPECT_EQ(late->layouts, lateBefore + 1) << "a view added with a layout pending";
}

TEST(GeometryTest, RectHelpers) {
    const CGRect r = CGRectMake(10, 10, 20, 20);
    EXPECT_TRUE(CGRectContainsPoint(r, {10, 10}));
    // The left and top edges belong to the rectangle, the right and bottom ones do not: x runs
    // from 10 up to but not including 30. Rectangles side by side thus never share a point.
    EXPECT_FALSE(CGRectContainsPoint(r, {30, 15}));
    // The overlap runs from x = 20 to 30 and from y = 10 to 15, which gives a size of 10 by 5.
    EXPECT_EQ(CGRectIntersection(r, CGRectMake(20, 0, 100, 15)), CGRectMake(20, 10, 10, 5));
    EXPECT_TRUE(CGRectIsEmpty(CGRectIntersection(r, CGRectMake(40, 40, 1, 1))));
    // The inset is taken from both sides, so the size shrinks by twice as much: 20 - 4 = 16 and 20
    // - 6 = 14.
    EXPECT_EQ(CGRectInset(r, 2, 3), CGRectMake(12, 13, 16, 14));
}

}  // namespace
}  // namespace lexivo::testing
