// The list of what shows, which damage, occlusion and drawing all read: which views it names
// and in what order, what they inherit from their ancestors, and what a flip changes in it.
#include "ui/kit/Create.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIView.h"
#include "ui/render/ShownViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace lexivo;
using render::ShownView;
using render::ShownViews;

namespace {

std::shared_ptr<UIView> opaqueView(CGRect frame) {
    auto view = create<UIView>(frame);
    view->setBackgroundColor(UIColor::whiteColor());
    return view;
}

// The places of the subviews of the view at place i that show.
std::vector<std::size_t> subviewsOf(const ShownViews& shown, std::size_t i) {
    // The list is flat, each view followed directly by its subtree, and end is the place just past
    // that subtree. With the fixture's root 0, panel 1, child 2, card 3 and face 4, the walk from
    // 0 visits 1, jumps to its end 3, then stops at 5, giving 1 and 3.
    std::vector<std::size_t> places;
    for (std::size_t c = i + 1; c < shown[i].end; c = shown[c].end) places.push_back(c);
    return places;
}

class ShownViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        root->addSubview(panel);
        panel->addSubview(child);
        // Added between panel and card, so that the sibling just below the card is one the list
        // leaves out.
        root->addSubview(hidden);
        // Not hidden itself: it must drop out because its parent is.
        hidden->addSubview(create<UIView>(CGRectMake(0, 0, 10, 10)));
        root->addSubview(card);
        card->addSubview(face);
        panel->setAlpha(0.5);
        panel->setClipsToBounds(true);
        hidden->setHidden(true);
    }
    void TearDown() override { RunLoop::main().reset(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(0);
    std::shared_ptr<UIView> root = create<UIView>(CGRectMake(0, 0, 300, 300));
    std::shared_ptr<UIView> panel = opaqueView(CGRectMake(100, 100, 100, 100));
    std::shared_ptr<UIView> child = opaqueView(CGRectMake(80, 80, 40, 40));  // half outside the panel
    std::shared_ptr<UIView> hidden = opaqueView(CGRectMake(0, 0, 50, 50));
    std::shared_ptr<UIView> card = opaqueView(CGRectMake(0, 200, 100, 100));
    std::shared_ptr<UIView> face = opaqueView(CGRectMake(0, 0, 100, 100));
};

TEST_F(ShownViewsTest, NamesWhatShowsInDrawingOrderWithWhatItInherits) {
    const ShownViews shown(*root);
    ASSERT_EQ(shown.size(), 5u) << "the hidden view and its subview are left out";
    const auto top = subviewsOf(shown, 0);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(&shown.view(top[0]), panel.get());
    EXPECT_EQ(&shown.view(top[1]), card.get());
    // Naming the hidden sibling by its serial number works even though it has no place in the
    // list.
    EXPECT_EQ(shown[top[1]].below, hidden->serialNumber()) << "the sibling before it, shown or not";

    // The place right after a view is its first shown subview, here the child.
    const ShownView& inPanel = shown[top[0] + 1];
    EXPECT_EQ(inPanel.serial, child->serialNumber());
    EXPECT_EQ(inPanel.alpha, 0.5) << "faded with the panel";
    EXPECT_TRUE(inPanel.paintsOpaque) << "its own alpha is 1: it covers its siblings inside the group";
    EXPECT_FALSE(inPanel.opaque) << "its pixels are mixed with what is under the panel";
    // The child starts at 100 + 80 = 180 and would end at 220, but the panel ends at 200, which
    // leaves 20 each way.
    EXPECT_EQ(inPanel.ink, CGRectMake(180, 180, 20, 20)) << "clipped by the panel";
    EXPECT_EQ(inPanel.owner, panel->serialNumber());
    ASSERT_TRUE(shown[0].reach);
    // 12 points are added on each side of the 300-point root: it starts at -12 and measures 300 +
    // 24 = 324.
    EXPECT_EQ(*shown[0].reach, CGRectMake(-12, -12, 324, 324)) << "the root's own ink with its margin";
}

TEST_F(ShownViewsTest, AFlipShowsItsOldSideAndTellsItsTransitionsApart) {
    const auto newFace = opaqueView(CGRectMake(0, 0, 100, 100));
    // The block swaps the faces in the view tree straight away, while the list goes on naming the
    // old one during the first half of the turn.
    UIView::transitionWithView(card, 0.3, UIViewAnimationOptionTransitionFlipFromBottom, [&] {
        face->removeFromSuperview();
        card->addSubview(newFace);
    });
    // One sixth of the 0.3 seconds, well before the halfway point at 0.15.
    RunLoop::main().advance(0.05);
    const ShownViews early(*root);
    // The card is the last sibling, so it is the last place returned. The place is used again for
    // the later lists, which holds because each of them has the same views before the card.
    const std::size_t cardAt = subviewsOf(early, 0).back();
    ASSERT_TRUE(early.turning(cardAt));
    ASSERT_EQ(subviewsOf(early, cardAt).size(), 1u);
    const ShownView& side = early[cardAt + 1];
    EXPECT_EQ(side.serial, face->serialNumber()) << "the old side until the turn is half done";
    EXPECT_EQ(side.transition.kind, UIViewTransition::FlipFromBottom);
    EXPECT_EQ(side.transition.view, card->serialNumber());
    EXPECT_EQ(side.transition, early[cardAt].transition);
    EXPECT_FALSE(side.opaque) << "turned, its pixels do not stay where they were";
    EXPECT_FALSE(early[cardAt].paintsOpaque);
    EXPECT_FALSE(early[cardAt].reach) << "a turning view shows past its frame";
    EXPECT_FALSE(early[0].reach);
    // The card and its side carry the same transition at the same moment, so they compare equal at
    // different places.
    EXPECT_TRUE(ShownViews::sameTransitions(early.views(), cardAt + 1, early.views(), cardAt));

    // Now 0.1 seconds in, still before the half. The flip is the same one, but its progress counts
    // in the comparison too.
    RunLoop::main().advance(0.05);
    const ShownViews later(*root);
    EXPECT_FALSE(ShownViews::sameTransitions(later.views(), cardAt + 1, early.views(), cardAt + 1))
        << "further on in the turn";

    // Takes the clock far past the end of the flip, after which the new face is listed, a default
    // transition stands for none, and opacity and reach are back.
    RunLoop::main().advance(1);
    const ShownViews done(*root);
    EXPECT_FALSE(done.turning(cardAt));
    EXPECT_EQ(done[cardAt + 1].serial, newFace->serialNumber());
    EXPECT_EQ(done[cardAt + 1].transition, render::ShownTransition{});
    EXPECT_TRUE(done[cardAt + 1].opaque);
    EXPECT_TRUE(done[0].reach);
}

}  // namespace
