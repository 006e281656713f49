// The renderer leaves out what a view drawn later covers with an opaque background, and only
// that: the picture is the one drawing everything gives.
#include "ui/kit/ManualClock.h"
#include "ui/kit/Painter.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UILabel.h"
#include "ui/render/Canvas.h"
#include "ui/render/ImageCache.h"
#include "ui/render/ViewRenderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lexivo;
using lexivo::render::Canvas;
using lexivo::render::ViewRenderer;

namespace {

// Content under test is red and covers are blue, both with alpha 1, so a pixel's colour tells
// which of the two was painted last.
const UIColor kRed = UIColor::initWithRed(1, 0, 0, 1);
const UIColor kBlue = UIColor::initWithRed(0, 0, 1, 1);

// A view that counts how often its content is drawn.
class Counted : public UIView {
public:
    // Mutable because draw is const and the tests render through a const root. The count tells a
    // view that was left out from one painted and then hidden by its cover, which the picture
    // alone cannot.
    mutable int draws = 0;
    void draw(Painter& painter, CGRect rect) const override {
        ++draws;
        painter.fill(rect, 0, kRed);
    }
};

// Makes the covers. Whether one hides what lies under it depends on the alpha of the colour passed
// in as well as on the view.
std::shared_ptr<UIView> coloured(CGRect frame, const UIColor& colour) {
    auto view = create<UIView>(frame);
    view->setBackgroundColor(colour);
    return view;
}

// PNG is lossless, so a single differing pixel makes the bytes differ. Equality relies on the
// encoder giving the same bytes for the same pixels.
bool samePicture(const Canvas& a, const Canvas& b) { return a.png() == b.png(); }

class OcclusionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main run loop is shared by all tests, so leftovers of an earlier one are dropped
        // first and the hand-moved clock is set after that.
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        render::ImageCache::installSizeProvider();
    }
    void TearDown() override { RunLoop::main().reset(); }

    // The canvas takes its size in points from the root's frame, so a root of 100 × 100 points
    // gives 200 × 200 pixels at scale 2. One renderer serves each draw of a test, so a second
    // picture must not depend on the first.
    Canvas draw(const UIView& root, double scale = 2) {
        Canvas canvas(root.frame().width, root.frame().height, scale);
        renderer.render(root, canvas, UIColor::whiteColor());
        return canvas;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(0);
    ViewRenderer renderer;
};

// A scene: a root of 100 × 100 points with a counted view in it, drawn at scale 2.
struct Scene {
    std::shared_ptr<UIView> root = create<UIView>(CGRect{0, 0, 100, 100});
    // Spans 40 to 60 on both axes of the root, and the covers in the cases are placed around those
    // numbers. It starts without a parent: each build function has to add it, since the order of
    // adding decides what is drawn later.
    std::shared_ptr<Counted> under = create<Counted>(CGRect{40, 40, 20, 20});
};

}  // namespace

TEST_F(OcclusionTest, ViewsUnderAnOpaqueViewDrawnLaterAreLeftOutAndThePictureStaysTheSame) {
    const struct {
        const char* what;
        std::function<void(Scene&)> build;
    } cases[] = {
        {"under a later sibling",
         [](Scene& s) {
             s.root->addSubview(s.under);
             s.root->addSubview(coloured({0, 0, 100, 100}, kBlue));
         }},
        {"inside an earlier sibling, under a later one",
         [](Scene& s) {
             auto panel = create<UIView>(CGRect{0, 0, 100, 100});
             panel->addSubview(s.under);
             s.root->addSubview(panel);
             // Covers only y 20 to 80, so the panel sticks out above and below while the counted
             // view at 40 to 60 is wholly hidden. A view is judged by its own area, not by its
             // parent's.
             s.root->addSubview(coloured({0, 20, 100, 60}, kBlue));
         }},
        {"away from the rounded corners of the cover",
         [](Scene& s) {
             s.root->addSubview(s.under);
             auto cover = coloured({0, 0, 100, 100}, kBlue);
             // The rounding touches only the 20-point squares at the corners, and the view starts
             // at 40, well inside the solid part.
             cover->layer().setCornerRadius(20);
             s.root->addSubview(cover);
         }},
        {"under an opaque view inside a see-through panel drawn later (a table in its panel)",
         [](Scene& s) {
             s.root->addSubview(s.under);
             auto panel = create<UIView>(CGRect{0, 10, 100, 90});
             // The bounds origin moves the subviews up by 5, so the opaque view lands at y 10 + 20
             // - 5 = 25 in the root and ends at 95, which still covers 40 to 60.
             panel->setBounds({0, 5, 100, 90});
             panel->addSubview(coloured({10, 20, 80, 70}, kBlue));
             s.root->addSubview(panel);
         }},
        {"in a table scrolled under the cover",
         [](Scene& s) {
             auto scroller = create<UIView>(CGRect{0, 0, 100, 100});
             scroller->setBounds({0, 300, 100, 100});
             // Scrolled by 300, y 340 shows at 40 in the root. Compared without the scroll offset,
             // view and cover would not meet at all.
             s.under->setFrame({40, 340, 20, 20});
             scroller->addSubview(s.under);
             s.root->addSubview(scroller);
             s.root->addSubview(coloured({20, 20, 60, 60}, kBlue));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        c.build(scene);
        const Canvas shown = draw(*scene.root);
        // No draw proves the view was left out. Removing it and drawing again proves that nothing
        // else went missing with it.
        EXPECT_EQ(scene.under->draws, 0);
        scene.under->removeFromSuperview();
        EXPECT_TRUE(samePicture(shown, draw(*scene.root))) << "the picture is the one without the covered view";
    }
}

TEST_F(OcclusionTest, AViewsOwnContentUnderItsSubviewIsLeftOutButItsSubviewsAreDrawn) {
    auto root = create<UIView>(CGRect{0, 0, 100, 100});
    auto parent = create<Counted>(CGRect{10, 10, 80, 80});
    parent->setBackgroundColor(kRed);
    // The clip keeps the parent's content inside its frame, which the blue subview of the same 80
    // × 80 size fills completely. Without it the cover proves nothing about content past the
    // edges.
    parent->setClipsToBounds(true);
    auto child = create<Counted>(CGRect{20, 20, 40, 40});
    parent->addSubview(coloured({0, 0, 80, 80}, kBlue));
    parent->addSubview(child);
    root->addSubview(parent);
    const Canvas canvas = draw(*root);
    EXPECT_EQ(parent->draws, 0);
    EXPECT_EQ(child->draws, 1) << "drawn over the cover";
    // The child spans 30 to 70 in the root, so (40, 40) is its red, while (15, 15) lies in the
    // parent but outside the child and shows the blue cover.
    EXPECT_EQ(canvas.pixelAtPoint(40, 40), (render::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(canvas.pixelAtPoint(15, 15), (render::Pixel{0, 0, 255, 255}));
    // A view that does not clip may draw past its frame: its content is drawn.
    parent->setClipsToBounds(false);
    draw(*root);
    EXPECT_EQ(parent->draws, 1);
}

// The reverse of the cases above: each scene breaks one condition for a cover, and leaving the
// view out would lose visible pixels.
TEST_F(OcclusionTest, WhatShowsAroundOrThroughACoverIsDrawn) {
    const struct {
        const char* what;
        std::function<void(Scene&)> build;
    } cases[] = {
        {"the cover is drawn before it",
         [](Scene& s) {
             s.root->addSubview(coloured({0, 0, 100, 100}, kBlue));
             s.root->addSubview(s.under);
         }},
        {"the cover is see-through",
         [](Scene& s) {
             s.root->addSubview(s.under);
             auto cover = coloured({0, 0, 100, 100}, kBlue);
             cover->setAlpha(0.5);
             s.root->addSubview(cover);
         }},
        {"the cover's colour is see-through",
         [](Scene& s) {
             s.root->addSubview(s.under);
             s.root->addSubview(coloured({0, 0, 100, 100}, UIColor::initWithRed(0, 0, 1, 0.5)));
         }},
        {"the cover has no background, only an opaque subview beside the view",
         [](Scene& s) {
             s.root->addSubview(s.under);
             auto holder = create<UIView>(CGRect{0, 0, 100, 100});
             // Ends at y 30, above the view's 40. The holder's own frame does surround the view,
             // but without a background it hides nothing.
             holder->addSubview(coloured({0, 0, 100, 30}, kBlue));
             s.root->addSubview(holder);
         }},
        {"the opaque view lies in a see-through panel that fades",
         [](Scene& s) {
             s.root->addSubview(s.under);
             auto panel = create<UIView>(CGRect{0, 0, 100, 100});
             // The blue view's own alpha is 1, yet the whole panel is blended at 0.5, so what lies
             // under it shows through.
             panel->setAlpha(0.5);
             panel->addSubview(coloured({0, 0, 100, 100}, kBlue));
             s.root->addSubview(panel);
         }},
        {"the opaque view lies in a see-through panel that clips it away from the view",
         [](Scene& s) {
             s.root->addSubview(s.under);
             // The clip ends the cover at y 45, so the view's strip from 45 to 60 stays visible.
             auto panel = create<UIView>(CGRect{0, 0, 100, 45});
             panel->setClipsToBounds(true);
             panel->addSubview(coloured({0, 0, 100, 100}, kBlue));
             s.root->addSubview(panel);
         }},
        {"the cover is hidden",
         [](Scene& s) {
             s.root->addSubview(s.under);
             auto cover = coloured({0, 0, 100, 100}, kBlue);
             cover->setHidden(true);
             s.root->addSubview(cover);
         }},
        {"in a rounded corner of the cover",
         [](Scene& s) {
             // With radius 20 the curve is centred on (20, 20). The corner (0, 0) is about 28
             // points away and so uncovered, while (8, 8) is about 17 away and covered: the view
             // shows in part.
             s.under->setFrame({0, 0, 8, 8});
             s.root->addSubview(s.under);
             auto cover = coloured({0, 0, 100, 100}, kBlue);
             cover->layer().setCornerRadius(20);
             s.root->addSubview(cover);
         }},
        {"it reaches into the cover's anti-aliased edge (half a device pixel)",
         [](Scene& s) {
             // Both right edges lie at x 50.25, which is 100.5 device pixels at scale 2. The cover
             // fills only half of that last pixel column, so the view still shows in it.
             s.under->setFrame({40, 40, 10.25, 10});
             s.under->setClipsToBounds(true);  // nothing of it past its frame
             s.root->addSubview(s.under);
             s.root->addSubview(coloured({0, 0, 50.25, 100}, kBlue));
         }},
        {"the cover lies in a clip with rounded corners",
         [](Scene& s) {
             auto clipping = create<UIView>(CGRect{0, 0, 100, 100});
             clipping->setClipsToBounds(true);
             clipping->layer().setCornerRadius(10);
             // The view sits exactly in the 10-point corner that the clip rounds. The cover's own
             // corners are square, but the clip cuts it there too.
             s.under->setFrame({0, 0, 10, 10});
             clipping->addSubview(s.under);
             clipping->addSubview(coloured({0, 0, 100, 100}, kBlue));
             s.root->addSubview(clipping);
         }},
        {"the cover is turning",
         [](Scene& s) {
             s.root->addSubview(s.under);
             auto cover = coloured({0, 0, 100, 100}, kBlue);
             s.root->addSubview(cover);
             UIView::transitionWithView(cover, 0.3, UIViewAnimationOptionTransitionFlipFromBottom, [] {});
             // A third of the way through the flip, the cover no longer fills its flat frame.
             RunLoop::main().advance(0.1);
         }},
        {"it turns in perspective, past what covers it flat",
         [](Scene& s) {
             auto card = coloured({40, 40, 20, 20}, kRed);
             card->addSubview(s.under);
             s.under->setFrame({0, 0, 20, 20});
             s.root->addSubview(card);
             // Leaves 10 points around the card on each side, enough to hide it at rest. One sixth
             // into its turn the card is no longer bounded by its flat frame, so the view in it
             // must be drawn.
             s.root->addSubview(coloured({30, 30, 40, 40}, kBlue));
             UIView::transitionWithView(card, 0.3, UIViewAnimationOptionTransitionFlipFromBottom, [] {});
             RunLoop::main().advance(0.05);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        c.build(scene);
        draw(*scene.root);
        EXPECT_GE(scene.under->draws, 1);
        // A flip started by one case would live on in the shared run loop, so it is dropped before
        // the next scene and the clock is put back.
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
    }
}

TEST_F(OcclusionTest, TextRunningPastItsLabelStillShowsAroundACoverOfTheLabel) {
    auto root = create<UIView>(CGRect{0, 0, 100, 100});
    auto label = create<UILabel>(CGRect{10, 45, 80, 10});
    label->setText("Hg");
    label->setFont(UIFont::systemFontOfSize(30));  // three times the label's height
    root->addSubview(label);
    // Covers the label's frame, y 45 to 55, with 5 points to spare. The label must be judged by
    // where its letters reach, not by its frame.
    root->addSubview(coloured({5, 40, 90, 20}, kBlue));
    const Canvas shown = draw(*root);
    label->removeFromSuperview();
    // Equal pictures would mean the label had been left out, so here a difference is the pass.
    EXPECT_FALSE(samePicture(shown, draw(*root))) << "the letters reach above and below the cover";
}
