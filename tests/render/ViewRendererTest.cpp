// The renderer draws small view trees into a canvas in memory; the tests probe pixels.
#include "ui/kit/ManualClock.h"
#include "ui/kit/Painter.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UIImageView.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UITableView.h"
#include "ui/kit/UITableViewCell.h"
#include "ui/kit/UITextField.h"
#include "ui/kit/UIWindow.h"
#include "ui/render/Canvas.h"
#include "ui/render/FontLibrary.h"
#include "ui/render/ImageCache.h"
#include "ui/render/ViewRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

using namespace lexivo;
using lexivo::render::Canvas;
using lexivo::render::Pixel;
using lexivo::render::ViewRenderer;

namespace {

// Pure primaries, so that a probed pixel tells which view painted it: one channel at 255 and the
// other two at 0.
const UIColor kRed = UIColor::initWithRed(1, 0, 0, 1);
const UIColor kGreen = UIColor::initWithRed(0, 1, 0, 1);
const UIColor kBlue = UIColor::initWithRed(0, 0, 1, 1);

// GoogleTest builds a fresh fixture for each test, so the clock and the renderer start anew, but
// RunLoop::main() is shared by the whole process and has to be cleaned on the way in and on the
// way out.
class ViewRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop is emptied before it gets this test's clock. Tests that run several cases in
        // one body repeat the same pair, in the same order, at the start of each case.
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        render::ImageCache::installSizeProvider();
    }
    void TearDown() override {
        // The first responder is reached through a static call, so one left behind by a test would
        // still be there for the next. Tests that focus nothing find none, hence the check.
        if (auto responder = UIResponder::currentFirstResponder()) responder->resignFirstResponder();
        RunLoop::main().reset();
    }

    // Each call makes a new canvas, transparent where nothing is painted, but goes through the
    // fixture's one renderer. Whatever that renderer keeps between frames (label layouts, scaled
    // images, turned sides) therefore carries over from one draw to the next within a test, and
    // several tests depend on that. Width and height are in points; the canvas has scale times as
    // many pixels each way.
    Canvas draw(const UIView& root, double width, double height, double scale = 1) {
        Canvas canvas(width, height, scale);
        renderer.render(root, canvas);
        return canvas;
    }

    // Lets the clock run, as the window's loop would.
    void advance(double seconds) { RunLoop::main().advance(seconds); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(0);
    // Shared by all draws of one test; the flip tests also read its counts of kept and prepared
    // sides.
    ViewRenderer renderer;
};

// Every channel must be within the tolerance, alpha included. As a defaults to 255, a translucent
// pixel of the right colour fails unless the caller names its alpha; an untouched pixel is matched
// with four zeros.
bool near(Pixel p, int r, int g, int b, int a = 255, int tolerance = 3) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance &&
           std::abs(p.a - a) <= tolerance;
}

std::string str(Pixel p) {
    std::ostringstream out;
    // The casts make the channels print as numbers; a channel held in a byte would be streamed as
    // a character.
    out << '(' << int(p.r) << ',' << int(p.g) << ',' << int(p.b) << ',' << int(p.a) << ')';
    return out.str();
}

// The bounding box of the pixels (in points) that differ from `background` within a region.
struct Box {
    // Starts inside out, so the first inked pixel sets all four edges. right below 0 marks a box
    // that met no ink, and its middle is meaningless, so tests check empty() before they use the
    // edges of ink that might be missing.
    double left = 1e9, top = 1e9, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    double midX() const { return (left + right) / 2; }
    double midY() const { return (top + bottom) / 2; }
};

// What counts as ink is the caller's choice. The edges are those of the pixels, not their indices:
// pixel x covers x / scale to (x + 1) / scale, so at scale 2 the columns 80 to 99 give a box from
// 40 to 50 points.
Box inkBox(const Canvas& canvas, const std::function<bool(Pixel)>& isInk) {
    Box box;
    for (int y = 0; y < canvas.pixelHeight(); ++y)
        for (int x = 0; x < canvas.pixelWidth(); ++x)
            if (isInk(canvas.pixel(x, y))) {
                box.left = std::min(box.left, x / canvas.scale());
                box.right = std::max(box.right, (x + 1) / canvas.scale());
                box.top = std::min(box.top, y / canvas.scale());
                box.bottom = std::max(box.bottom, (y + 1) / canvas.scale());
            }
    return box;
}

// The alpha test is what keeps untouched canvas out: a transparent pixel reads as four zeros and
// would otherwise pass as black. The pure red, green and blue used for backgrounds fail, each
// having one channel at 255.
bool darkInk(Pixel p) { return p.a > 100 && p.r < 128 && p.g < 128 && p.b < 128; }

std::shared_ptr<UIView> coloured(CGRect frame, const UIColor& colour) {
    auto view = create<UIView>(frame);
    view->setBackgroundColor(colour);
    return view;
}

}  // namespace

// A kind of view the renderer has never heard of: it draws itself in its own coordinates, over
// its background and under its subviews, and the renderer translates it into place.
class Stripe : public UIView {
public:
    // Fills from 0, 0 and takes only the size from rect, so the blue lands in the view's left half
    // wherever the view lies, provided the renderer has moved the origin first.
    void draw(Painter& painter, CGRect rect) const override {
        painter.fill({0, 0, rect.width / 2, rect.height}, 0, kBlue);
    }
    void drawOverSubviews(Painter& painter, CGRect rect) const override {
        painter.fill({rect.width - 2, 0, 2, rect.height}, 0, kGreen);
    }
};

TEST_F(ViewRendererTest, NewKindOfViewDrawsItselfInItsOwnCoordinates) {
    // In root coordinates the stripe spans x from 10 to 30. Its own drawing covers 10 to 20 in
    // blue, the bar over the subviews 28 to 30 in green, and the white child the whole stripe
    // between those two layers. Hence the probes: 5 is outside, 12 is in the blue half, 22 shows
    // the bare background and 29 is in the bar.
    auto root = create<UIView>(CGRect{0, 0, 40, 20});
    auto stripe = create<Stripe>(CGRect{10, 5, 20, 10});
    stripe->setBackgroundColor(kRed);
    auto child = create<UIView>(CGRect{0, 0, 20, 10});  // covers the stripe's own drawing, not what it draws on top
    child->setBackgroundColor(UIColor::whiteColor());
    stripe->addSubview(child);
    root->addSubview(stripe);
    const Canvas canvas = draw(*root, 40, 20);
    EXPECT_TRUE(near(canvas.pixel(5, 10), 0, 0, 0, 0)) << "outside the view";
    EXPECT_TRUE(near(canvas.pixel(12, 10), 255, 255, 255)) << str(canvas.pixel(12, 10));
    EXPECT_TRUE(near(canvas.pixel(29, 10), 0, 255, 0)) << "drawn over the subviews: " << str(canvas.pixel(29, 10));
    // With the child out of the way, the same probe at 12 that was white must now show what lay
    // beneath it.
    child->setHidden(true);
    const Canvas bare = draw(*root, 40, 20);
    EXPECT_TRUE(near(bare.pixel(12, 10), 0, 0, 255)) << "its content at its own origin: " << str(bare.pixel(12, 10));
    EXPECT_TRUE(near(bare.pixel(22, 10), 255, 0, 0)) << "its background: " << str(bare.pixel(22, 10));
}

TEST_F(ViewRendererTest, RoundedCornerIsTransparentOutsideAndFilledInside) {
    auto view = coloured({0, 0, 100, 100}, kRed);
    // The top left arc has its centre at (20, 20). The point (1, 1) is 19 * 1.41 = 26.9 from it,
    // beyond the radius, while (9, 9) is 11 * 1.41 = 15.6 away and so inside.
    view->layer().setCornerRadius(20);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const Canvas canvas = draw(*view, 100, 100, scale);
        EXPECT_EQ(canvas.pixelAtPoint(1, 1).a, 0) << "outside the arc";
        EXPECT_EQ(canvas.pixelAtPoint(98.5, 98.5).a, 0);
        EXPECT_TRUE(near(canvas.pixelAtPoint(9, 9), 255, 0, 0)) << "inside the arc";
        EXPECT_TRUE(near(canvas.pixelAtPoint(50, 0.5), 255, 0, 0)) << "straight edges are not rounded";
        EXPECT_TRUE(near(canvas.pixelAtPoint(50, 50), 255, 0, 0));
    }
}

TEST_F(ViewRendererTest, BorderHasItsColourAndWidthInsideTheBounds) {
    auto view = coloured({10, 10, 80, 60}, UIColor::whiteColor());
    view->layer().setBorderWidth(2);
    view->layer().setBorderColor(kBlue);
    // The view spans x from 10 to 90 and y from 10 to 70. A border of 2 points drawn inward covers
    // x from 10 to 12, and at scale 2 that is four pixel columns, so 11.7 and 12.3 fall on either
    // side of its inner edge.
    const Canvas canvas = draw(*view, 100, 100, 2);
    EXPECT_TRUE(near(canvas.pixelAtPoint(10.2, 40), 0, 0, 255)) << str(canvas.pixelAtPoint(10.2, 40));
    EXPECT_TRUE(near(canvas.pixelAtPoint(11.7, 40), 0, 0, 255));
    EXPECT_TRUE(near(canvas.pixelAtPoint(12.3, 40), 255, 255, 255)) << "two points wide";
    EXPECT_TRUE(near(canvas.pixelAtPoint(50, 69.5), 0, 0, 255)) << "bottom edge";
    EXPECT_EQ(canvas.pixelAtPoint(9.5, 40).a, 0) << "nothing outside the bounds";
}

TEST_F(ViewRendererTest, ChildIsClippedOnlyWhenItsParentClips) {
    for (bool clips : {true, false}) {
        SCOPED_TRACE(clips);
        auto root = create<UIView>(CGRect{0, 0, 100, 100});
        auto parent = coloured({10, 10, 50, 50}, kBlue);
        parent->setClipsToBounds(clips);
        // The child's frame is in the parent's coordinates: 20 + 10 puts it at 30 in the root,
        // reaching past the canvas, while the parent ends at 60. So 20 is parent alone, 40 is
        // both, and 80 is child alone, the one probe that depends on clipping.
        parent->addSubview(coloured({20, 20, 100, 100}, kGreen));
        root->addSubview(parent);
        const Canvas canvas = draw(*root, 100, 100);
        EXPECT_TRUE(near(canvas.pixelAtPoint(40, 40), 0, 255, 0)) << "child inside the parent";
        EXPECT_TRUE(near(canvas.pixelAtPoint(20, 20), 0, 0, 255)) << "parent";
        if (clips) {
            EXPECT_EQ(canvas.pixelAtPoint(80, 80).a, 0) << str(canvas.pixelAtPoint(80, 80));
        } else {
            EXPECT_TRUE(near(canvas.pixelAtPoint(80, 80), 0, 255, 0));
        }
    }
}

TEST_F(ViewRendererTest, ClippingFollowsTheRoundedCorners) {
    auto parent = coloured({0, 0, 100, 100}, kBlue);
    parent->layer().setCornerRadius(30);
    parent->setClipsToBounds(true);
    // The child fills the parent completely, square corners included. At (2, 2), 28 * 1.41 = 39.6
    // from the arc's centre at (30, 30), a clip to the plain rectangle would leave green; alpha 0
    // shows that the clip itself is rounded.
    parent->addSubview(coloured({0, 0, 100, 100}, kGreen));
    const Canvas canvas = draw(*parent, 100, 100);
    EXPECT_EQ(canvas.pixelAtPoint(2, 2).a, 0);
    EXPECT_TRUE(near(canvas.pixelAtPoint(50, 50), 0, 255, 0));
}

TEST_F(ViewRendererTest, LabelTextLiesInsideItsFrameAndIsCentred) {
    for (auto alignment : {NSTextAlignment::Center, NSTextAlignment::Left, NSTextAlignment::Right}) {
        auto root = create<UIView>(CGRect{0, 0, 300, 120});
        // The frame runs from 40 to 240 across and 30 to 80 down, so its middle is (140, 55). The
        // alignment moves the ink sideways only; the vertical check is the same in all three
        // rounds. Left and right allow a few points for the space a font leaves beside its
        // letters.
        auto label = create<UILabel>(CGRect{40, 30, 200, 50});
        label->setText("FlashCards");
        label->setFont(UIFont::fontWithName("Avenir-Medium", 18));
        label->setTextAlignment(alignment);
        root->addSubview(label);
        const Canvas canvas = draw(*root, 300, 120, 2);
        const Box ink = inkBox(canvas, darkInk);
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.left, 40);
        EXPECT_LE(ink.right, 240);
        EXPECT_GE(ink.top, 30);
        EXPECT_LE(ink.bottom, 80);
        EXPECT_NEAR(ink.midY(), 55, 2.5) << "vertically centred";
        if (alignment == NSTextAlignment::Center) {
            EXPECT_NEAR(ink.midX(), 140, 1.5);
        } else if (alignment == NSTextAlignment::Left) {
            EXPECT_LT(ink.left, 43);
        } else {
            EXPECT_GT(ink.right, 236);
        }
    }
}

TEST_F(ViewRendererTest, LabelKeepsItsLayoutOnlyUntilWhatShapesItChanges) {
    // Each change, after a frame that kept the layout, must show on the next frame.
    auto root = create<UIView>(CGRect{0, 0, 300, 60});
    auto label = create<UILabel>(CGRect{0, 0, 300, 60});
    label->setText("FlashCards");
    label->setTextAlignment(NSTextAlignment::Center);
    root->addSubview(label);
    const Box first = inkBox(draw(*root, 300, 60), darkInk);
    EXPECT_EQ(inkBox(draw(*root, 300, 60), darkInk).left, first.left) << "the kept layout draws the same";
    // Every change is large enough to move the ink by well over the 20 points tested. Longer or
    // larger centred text begins further left, left alignment leaves the centre, and narrowing the
    // frame from 300 to 120 moves the centre from 150 to 60. A layout kept by mistake would leave
    // the ink where it was.
    const struct {
        const char* change;
        std::function<void()> apply;
        std::function<void(const Box&, const Box&)> check;
    } cases[] = {
        {"text", [&] { label->setText("FlashCards FlashCards"); },
         [](const Box& before, const Box& after) { EXPECT_LT(after.left, before.left - 20); }},
        {"font", [&] { label->setFont(UIFont::fontWithName("Avenir-Medium", 30)); },
         [](const Box& before, const Box& after) { EXPECT_LT(after.left, before.left - 20); }},
        {"alignment", [&] { label->setTextAlignment(NSTextAlignment::Left); },
         [](const Box& before, const Box& after) { EXPECT_LT(after.left, before.left - 20); }},
        {"width",
         [&] {
             label->setFrame(CGRect{0, 0, 120, 60});
         },
         [](const Box& before, const Box& after) { EXPECT_LT(after.right, before.right - 20); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Restores all four properties, since the previous case changed one of them. The draw that
        // follows makes the renderer keep a layout of this starting state, so that the change has
        // something outdated to compete with.
        label->setFont(UIFont::systemFont());
        label->setText("FlashCards");
        label->setTextAlignment(NSTextAlignment::Center);
        label->setFrame(CGRect{0, 0, 300, 60});
        const Box before = inkBox(draw(*root, 300, 60), darkInk);
        c.apply();
        const Box after = inkBox(draw(*root, 300, 60), darkInk);
        ASSERT_FALSE(after.empty());
        c.check(before, after);
    }
}

TEST_F(ViewRendererTest, LongLabelEndsWithinItsFrame) {
    auto root = create<UIView>(CGRect{0, 0, 200, 50});
    auto label = create<UILabel>(CGRect{10, 0, 100, 50});
    label->setText("encogimiento de hombros");
    root->addSubview(label);
    const Box ink = inkBox(draw(*root, 200, 50, 2), darkInk);
    ASSERT_FALSE(ink.empty());
    // The frame ends at 10 + 100 = 110. The upper bound shows that the text stays inside, the
    // lower one that it is not cut much earlier than it has to be.
    EXPECT_LE(ink.right, 110);
    EXPECT_GT(ink.right, 90);
}

TEST_F(ViewRendererTest, TwiceTheScaleHasTwiceThePixelsAndTheSamePicture) {
    auto root = coloured({0, 0, 120, 80}, UIColor::whiteColor());
    auto box = coloured({20, 20, 40, 30}, kRed);
    box->layer().setCornerRadius(8);
    root->addSubview(box);
    const Canvas one = draw(*root, 120, 80, 1);
    const Canvas two = draw(*root, 120, 80, 2);
    EXPECT_EQ(two.pixelWidth(), 2 * one.pixelWidth());
    EXPECT_EQ(two.pixelHeight(), 2 * one.pixelHeight());
    EXPECT_EQ(one.pixelWidth(), 120);
    // Exact equality holds because each probe lies wholly in one colour at both scales. The box
    // spans 20 to 60 by 20 to 50, and (21, 21) and (59, 49) are beyond its rounded corners, far
    // enough out to be plain white with no blended edge pixel.
    for (CGPoint p : {CGPoint{10, 10}, CGPoint{30, 30}, CGPoint{59, 49}, CGPoint{21, 21}, CGPoint{100, 70}})
        EXPECT_EQ(one.pixelAtPoint(p.x, p.y), two.pixelAtPoint(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(ViewRendererTest, AlphaAndHiddenViews) {
    auto root = create<UIView>(CGRect{0, 0, 100, 50});
    auto half = coloured({0, 0, 50, 50}, kRed);
    half->setAlpha(0.5);
    auto hidden = coloured({50, 0, 50, 50}, kRed);
    hidden->setHidden(true);
    root->addSubview(half);
    root->addSubview(hidden);
    const Canvas canvas = draw(*root, 100, 50);
    // Nothing lies under the half-transparent view, so its alpha reaches the canvas as it is: 0.5
    // * 255 = 127.5.
    EXPECT_NEAR(canvas.pixelAtPoint(25, 25).a, 128, 2);
    EXPECT_EQ(canvas.pixelAtPoint(75, 25).a, 0);
}

TEST_F(ViewRendererTest, AFadedViewShowsWhatIsUnderItOnceWhateverItPaints) {
    auto root = coloured({0, 0, 150, 100}, UIColor::whiteColor());
    // One paint: a dimming cover, laid down faded.
    auto dim = coloured({0, 0, 50, 100}, UIColor::blackColor());
    dim->setAlpha(0.3);
    // Two paints, the border over the background: faded as one picture, the white under the
    // border shows through once, not through the red as well.
    auto framed = coloured({50, 0, 50, 100}, kRed);
    framed->layer().setBorderWidth(10);
    framed->layer().setBorderColor(kBlue);
    framed->setAlpha(0.5);
    // An image alone.
    auto badge = create<UIImageView>(UIImage::imageNamed("good.png"));
    badge->setFrame({100, 25, 50, 50});
    // The loop's braced list needs one element type, and the badge is held as an image view, so it
    // is cast to match the other two.
    for (const auto& view : {dim, framed, std::static_pointer_cast<UIView>(badge)}) root->addSubview(view);
    // Taken while the badge is still at full alpha, to give the colour the faded one is mixed
    // from. It has to come before setAlpha.
    const Pixel solidBadge = draw(*root, 150, 100, 2).pixelAtPoint(125, 50);
    badge->setAlpha(0.5);

    const Canvas canvas = draw(*root, 150, 100, 2);
    // Worked over white: the black cover at 0.3 leaves 255 * 0.7 = 178.5. The blue border at 0.5
    // gives (127.5, 127.5, 255). Had red and blue been faded one after the other, the border would
    // be white halved with red, (255, 128, 128), then halved with blue, about (128, 64, 191),
    // which the tolerance of 1 rejects.
    EXPECT_TRUE(near(canvas.pixelAtPoint(25, 50), 179, 179, 179, 255, 1)) << str(canvas.pixelAtPoint(25, 50));
    EXPECT_TRUE(near(canvas.pixelAtPoint(52, 50), 128, 128, 255, 255, 1)) << str(canvas.pixelAtPoint(52, 50));
    EXPECT_TRUE(near(canvas.pixelAtPoint(75, 50), 255, 128, 128, 255, 1)) << str(canvas.pixelAtPoint(75, 50));
    const Pixel fadedBadge = canvas.pixelAtPoint(125, 50);
    EXPECT_TRUE(near(fadedBadge, (255 + solidBadge.r) / 2, (255 + solidBadge.g) / 2, (255 + solidBadge.b) / 2, 255, 1))
        << str(fadedBadge) << " from " << str(solidBadge);
}

TEST_F(ViewRendererTest, DisplayP3ColoursAreConvertedToSRGB) {
    // A saturated P3 green lies outside sRGB: drawn naively its red would be 51.
    const UIColor p3 = UIColor::initWithDisplayP3Red(0.2, 0.8, 0.2, 1);
    // The expected values come from the colour's own conversion. If that returned the components
    // unchanged, the first two checks would pass with 0.2 * 255 = 51 in red, so the last check
    // demands a distance from 51.
    const auto srgb = p3.toSRGB();
    const Pixel p = draw(*coloured({0, 0, 10, 10}, p3), 10, 10).pixelAtPoint(5, 5);
    EXPECT_NEAR(p.r, srgb.red * 255, 1);
    EXPECT_NEAR(p.g, srgb.green * 255, 1);
    EXPECT_GT(std::abs(p.r - 51), 10);
}

TEST_F(ViewRendererTest, PressedButtonIsDarker) {
    auto button = create<UIButton>(CGRect{0, 0, 120, 50});
    button->setBackgroundColor(UIColor::initWithRed(0.9, 0.9, 0.9, 1));
    button->setTitle("Next", UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    const Pixel normal = draw(*button, 120, 50).pixelAtPoint(5, 5);
    button->setHighlighted(true);
    const Pixel pressed = draw(*button, 120, 50).pixelAtPoint(5, 5);
    // The pressed background must be more than 20 levels darker, not merely different. Both probes
    // sit near the corner, away from the title, so they compare background with background.
    EXPECT_LT(pressed.r + 20, normal.r);
    EXPECT_FALSE(inkBox(draw(*button, 120, 50, 2), darkInk).empty()) << "the title still shows";
}

TEST_F(ViewRendererTest, ButtonBackgroundImageIsStretchedToTheFrame) {
    auto button = create<UIButton>(CGRect{0, 0, 200, 40});
    button->setBackgroundImage(UIImage::imageNamed("done2.png"), UIControlStateNormal);
    const Canvas canvas = draw(*button, 200, 40, 2);
    // The button has no background colour, so an opaque pixel near the right end can come only
    // from the image reaching that far.
    EXPECT_GT(canvas.pixelAtPoint(100, 20).a, 250) << "middle";
    EXPECT_GT(canvas.pixelAtPoint(180, 20).a, 250) << "stretched to the right end";
    EXPECT_GT(canvas.pixelAtPoint(100, 20).g, canvas.pixelAtPoint(100, 20).r) << "the green pill";
}

TEST_F(ViewRendererTest, ImageViewAspectFitCentresTheImage) {
    auto view = create<UIImageView>(UIImage::imageNamed("good.png"));
    ASSERT_NE(view->image(), nullptr);
    EXPECT_EQ(view->frame().width, 50) << "a 2x image is half its pixels in points";
    // Replaces the frame the view took from its image. Fitting the 50-point square into 100 by 50
    // keeps it at 50 and leaves 25 points free on each side, so it covers x from 25 to 75 and the
    // probes at 10 and 90 stay transparent.
    view->setFrame({0, 0, 100, 50});
    view->setContentMode(UIViewContentMode::ScaleAspectFit);
    const Canvas canvas = draw(*view, 100, 50, 2);
    EXPECT_EQ(canvas.pixelAtPoint(10, 25).a, 0) << "left of the fitted square";
    EXPECT_EQ(canvas.pixelAtPoint(90, 25).a, 0);
    EXPECT_EQ(canvas.pixelAtPoint(50, 25).a, 255) << "the badge";
}

// The largest difference of one channel between two pictures of the same size.
int largestDifference(const Canvas& a, const Canvas& b) {
    int largest = 0;
    // The first picture's size bounds both loops, so the second must be no smaller.
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const Pixel p = a.pixel(x, y), q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        }
    return largest;
}

TEST_F(ViewRendererTest, ImageIsScaledAnewWhenItsSizeOrPlaceOnTheDeviceChanges) {
    // Frames drawn in turn by one renderer, which keeps each image scaled for the last frames.
    auto root = coloured({0, 0, 120, 80}, UIColor::whiteColor());
    auto icon = create<UIImageView>(UIImage::imageNamed("lexivo.png"));
    root->addSubview(icon);
    // Neighbouring entries differ in size, scale or position, one thing at a time for the first
    // four. The quarter point is half a device pixel at scale 2 (8.25 * 2 = 16.5), so the image's
    // pixels must fall differently. The last entry repeats the first, after other versions were
    // drawn in between.
    const struct {
        const char* what;
        CGRect frame;
        double scale;
    } frames[] = {
        {"the ad's icon", {8, 8, 34, 34}, 2}, {"larger", {8, 8, 60, 60}, 2},
        {"at scale 3", {8, 8, 60, 60}, 3},    {"a quarter point down", {8, 8.25, 60, 60}, 2},
        {"stretched", {10, 5, 100, 40}, 1},   {"back to the first", {8, 8, 34, 34}, 2},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.what);
        icon->setFrame(frame.frame);
        const Canvas shown = draw(*root, 120, 80, frame.scale);
        // A renderer that never drew the image before.
        render::ImageCache fresh;
        // With an empty image cache and no earlier frames, this renderer cannot show an outdated
        // scaled image. No difference at all is therefore allowed between it and the fixture's
        // renderer.
        ViewRenderer first(render::FontLibrary::shared(), fresh);
        Canvas expected(120, 80, frame.scale);
        first.render(*root, expected);
        EXPECT_EQ(largestDifference(shown, expected), 0);
        // Scaling the image in place, as every frame once did, gives the same picture within
        // the rounding of the filter's position.
        Canvas scaledInPlace(120, 80, frame.scale);
        auto cr = scaledInPlace.context();
        // paintScaled draws the image alone, so the root's white ground has to be laid down by
        // hand before the pictures can be compared.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        render::ImageCache::paintScaled(cr.get(), fresh.imageNamed("lexivo.png"), frame.frame.x, frame.frame.y,
                                        frame.frame.width, frame.frame.height);
        // Cairo may hold drawing back; the surface must be flushed before its pixels are read from
        // memory.
        cairo_surface_flush(scaledInPlace.surface());
        EXPECT_LE(largestDifference(shown, scaledInPlace), 1);
    }
}

TEST_F(ViewRendererTest, MissingImageShowsNothing) {
    auto view = create<UIImageView>(CGRect{0, 0, 20, 20});
    view->setImage(UIImage::imageNamed("no-such.png"));
    // The view has no background colour either, so any paint at all in the middle would show as
    // alpha above 0.
    EXPECT_EQ(draw(*view, 20, 20).pixelAtPoint(10, 10).a, 0);
}

namespace {

class Rows : public UITableViewDataSource {
public:
    NSInteger tableViewNumberOfRowsInSection(UITableView&, NSInteger) override { return 100; }
    // Builds a new cell on every call. Row 0 alone is red, which lets the test find it after
    // scrolling, and the label ends at 8 + 150 = 158, leaving the probes at x = 180 clear of
    // letters.
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
        auto cell = create<UITableViewCell>(UITableViewCellStyle::Default, std::optional<std::string>("Row"));
        auto label = create<UILabel>(CGRect{8, 0, 150, 44});
        label->setText("Row " + std::to_string(path.row));
        cell->contentView()->addSubview(label);
        if (path.row == 0) cell->setBackgroundColor(kRed);
        return cell;
    }
};

}  // namespace

TEST_F(ViewRendererTest, TableDrawsVisibleRowsClippedAndScrolled) {
    auto rows = std::make_shared<Rows>();
    auto root = coloured({0, 0, 200, 300}, UIColor::whiteColor());
    auto table = create<UITableView>(CGRect{0, 50, 200, 132});  // three rows of 44
    table->setDataSource(rows);
    root->addSubview(table);
    // The renderer takes the tree as const, so the test brings the layout up to date itself: the
    // root first, then the table, and the table again after each scroll or selection.
    root->layoutIfNeeded();
    table->layoutIfNeeded();

    Canvas canvas = draw(*root, 200, 300, 2);
    EXPECT_TRUE(near(canvas.pixelAtPoint(180, 60), 255, 0, 0)) << "row 0 at the top";
    EXPECT_FALSE(inkBox(canvas, darkInk).empty());
    EXPECT_GE(inkBox(canvas, darkInk).top, 50);
    EXPECT_LE(inkBox(canvas, darkInk).bottom, 182) << "rows below the table are clipped";

    // Row 0 moves from 50 to 94 up to 28 to 72. The table still begins at 50, so 60 is red, 74
    // belongs to row 1, and the part of row 0 between 28 and 50 must be cut off, which the probe
    // at 40 checks.
    table->setContentOffset({0, 22}, false);
    table->layoutIfNeeded();
    canvas = draw(*root, 200, 300, 2);
    EXPECT_TRUE(near(canvas.pixelAtPoint(180, 60), 255, 0, 0)) << "half of row 0 still shows";
    EXPECT_FALSE(near(canvas.pixelAtPoint(180, 74), 255, 0, 0)) << "row 0 moved up by 22";
    EXPECT_TRUE(near(canvas.pixelAtPoint(180, 40), 255, 255, 255)) << "nothing drawn above the table";

    table->setContentOffset({0, 0}, false);
    // Scrolled back to the top, row 1 covers 94 to 138 and row 2 covers 138 to 182, so the probes
    // at 114 and 158 hit one selected and one plain row, both without the red background.
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), false);
    table->layoutIfNeeded();
    canvas = draw(*root, 200, 300, 2);
    const Pixel selected = canvas.pixelAtPoint(180, 50 + 44 + 20);
    const Pixel plain = canvas.pixelAtPoint(180, 50 + 88 + 20);
    EXPECT_TRUE(near(plain, 255, 255, 255) || plain.a == 0) << str(plain);
    EXPECT_LT(selected.r, 245) << "the selected row is shaded " << str(selected);
}

TEST_F(ViewRendererTest, EditingTextFieldShowsTextAndABlinkingCaret) {
    auto window = create<UIWindow>(CGRect{0, 0, 300, 100});
    auto field = create<UITextField>(CGRect{10, 25, 260, 50});
    field->setText("Seach");
    window->addSubview(field);

    auto caretPixels = [&] {
        const Canvas canvas = draw(*window, 300, 100, 2);
        // Looks for strong blue with little red. darkInk requires blue below 128 and this above
        // 200, so no pixel counts as both text and caret, and the two boxes can be compared.
        return inkBox(canvas, [](Pixel p) { return p.a > 200 && p.b > 200 && p.r < 60 && p.g < 160; });
    };
    EXPECT_TRUE(caretPixels().empty()) << "no caret at rest";
    const Box text = inkBox(draw(*window, 300, 100, 2), darkInk);
    ASSERT_FALSE(text.empty());
    EXPECT_NEAR(text.midY(), 50, 3);

    ASSERT_TRUE(field->becomeFirstResponder());
    const Box caret = caretPixels();
    ASSERT_FALSE(caret.empty());
    EXPECT_GT(caret.left, text.right - 1) << "after the text";
    EXPECT_LT(caret.left, text.right + 4);
    // The extra 0.01 s moves the clock just past the first change. Another whole interval then
    // lands at two intervals and 0.01 s, just past the second, when the caret is back.
    advance(UITextField::caretBlinkInterval + 0.01);
    EXPECT_TRUE(caretPixels().empty()) << "blinked off";
    advance(UITextField::caretBlinkInterval);
    EXPECT_FALSE(caretPixels().empty()) << "and on again";
}

TEST_F(ViewRendererTest, SlidingViewIsDrawnOnItsWay) {
    auto root = create<UIView>(CGRect{0, 0, 100, 200});
    auto panel = coloured({0, 0, 100, 100}, kBlue);
    root->addSubview(panel);
    UIView::animateWithDuration(0.3, [&] { panel->setFrame({0, 100, 100, 100}); });
    // The frame was already set to its end value inside the animation block, yet with no time
    // passed the picture must still show the panel at the top.
    EXPECT_TRUE(near(draw(*root, 100, 200).pixelAtPoint(50, 5), 0, 0, 255)) << "starts where it was";
    advance(0.15);
    const Canvas middle = draw(*root, 100, 200);
    // The four probes together pin the panel's position: blue at 60 and 140 means that its top
    // lies between 40 and 60, which agrees with half of the way from 0 to 100.
    EXPECT_EQ(middle.pixelAtPoint(50, 20).a, 0) << "left the top";
    EXPECT_TRUE(near(middle.pixelAtPoint(50, 60), 0, 0, 255));
    EXPECT_TRUE(near(middle.pixelAtPoint(50, 140), 0, 0, 255));
    EXPECT_EQ(middle.pixelAtPoint(50, 190).a, 0) << "not yet at the bottom";
    advance(0.2);
    EXPECT_TRUE(near(draw(*root, 100, 200).pixelAtPoint(50, 190), 0, 0, 255)) << "arrived";
}

TEST_F(ViewRendererTest, FlipFromBottomSqueezesTheCardAndShowsTheOldFaceFirst) {
    auto root = create<UIView>(CGRect{0, 0, 100, 100});
    auto card = coloured({0, 0, 100, 100}, UIColor::whiteColor());
    auto face = coloured({0, 0, 100, 100}, kRed);
    card->addSubview(face);
    root->addSubview(card);
    UIView::transitionWithView(card, 0.3, UIViewAnimationOptionTransitionFlipFromBottom, [&] {
        face->removeFromSuperview();
        card->addSubview(coloured({0, 0, 100, 100}, kGreen));
    });
    advance(0.1);  // a third of the time, a quarter of the turn (the turn eases in)
    Canvas canvas = draw(*root, 100, 100);
    // A quarter of a half turn is 45 degrees, whose cosine is about 0.71. Leaving perspective
    // aside, the card is some 71 points high about the middle, from 15 to 85, so y = 5 is bare
    // canvas.
    EXPECT_EQ(canvas.pixelAtPoint(50, 5).a, 0) << "squeezed towards the middle line";
    EXPECT_GT(canvas.pixelAtPoint(50, 50).r, 150) << "old face " << str(canvas.pixelAtPoint(50, 50));
    // The total is now 0.23 s of 0.3, past the middle, so the other face is up. Both faces are
    // tested against 150 and not 255, since a turned side is shaded.
    advance(0.13);
    canvas = draw(*root, 100, 100);
    EXPECT_GT(canvas.pixelAtPoint(50, 50).g, 150) << "new face " << str(canvas.pixelAtPoint(50, 50));
    advance(0.2);
    canvas = draw(*root, 100, 100);
    EXPECT_TRUE(near(canvas.pixelAtPoint(50, 2), 0, 255, 0)) << "flat again";
}

// A green card with a word in dark letters, as the flash cards have it, in a larger root.
struct FlipFixture {
    // The card is centred at (100, 100) with 50 points of room on every side. An edge that comes
    // nearer is drawn longer than the card is wide and would otherwise be cut by the canvas.
    std::shared_ptr<UIView> root = create<UIView>(CGRect{0, 0, 200, 200});
    std::shared_ptr<UIView> card = coloured({50, 50, 100, 100}, kGreen);

    FlipFixture() {
        card->layer().setCornerRadius(10);
        card->setClipsToBounds(true);
        card->addSubview(word("house"));
        root->addSubview(card);
    }
    // Static, so that tests with cards of their own can use the same label. The frame is placed
    // for a card of 100 by 100: 5 + 90 / 2 and 25 + 50 / 2 put the word's middle at (50, 50).
    static std::shared_ptr<UILabel> word(const std::string& text) {
        auto label = create<UILabel>(CGRect{5, 25, 90, 50});
        label->setText(text);
        label->setTextAlignment(NSTextAlignment::Center);
        label->setFont(UIFont::fontWithName("Avenir-Medium", 24));
        return label;
    }
    // Swaps the card's one subview for a new word within the transition. It expects the card to
    // have a subview, since front() of an empty list is undefined; each flip leaves exactly one
    // behind, so calls can follow one another, even mid-turn.
    void flip(UIViewAnimationOptions kind, const std::string& to) {
        UIView::transitionWithView(card, 0.3, kind, [this, to] {
            card->subviews().front()->removeFromSuperview();
            card->addSubview(word(to));
        });
    }
};

// The bounds are wide because shading darkens a turned side. Dark letters fail on green, a white
// pixel on red and blue.
bool cardGreen(Pixel p) { return p.a > 128 && p.g > 100 && p.r < 100 && p.b < 100; }

// How many points of one row (or column) of the canvas are card green.
double greenRun(const Canvas& canvas, double at, bool row) {
    // Counts all matching pixels along the line, so letters crossing it would shorten the result
    // without ending the count. Callers choose lines that keep clear of the word. At scale 2, 200
    // green pixels make 100 points.
    int count = 0;
    const int limit = row ? canvas.pixelWidth() : canvas.pixelHeight();
    const int fixed = static_cast<int>(at * canvas.scale());
    for (int i = 0; i < limit; ++i)
        if (cardGreen(row ? canvas.pixel(i, fixed) : canvas.pixel(fixed, i))) ++count;
    return count / canvas.scale();
}

TEST_F(ViewRendererTest, FlipIsEdgeOnAtHalfTimeAndShowsTheNewWordFlatAtTheEnd) {
    // The yardstick: the same word on a card that was never flipped. The flipped card must match
    // it within half a point, one pixel at scale 2.
    FlipFixture rest;
    rest.card->subviews().front()->removeFromSuperview();
    rest.card->addSubview(FlipFixture::word("casa"));
    const Box casaAtRest = inkBox(draw(*rest.root, 200, 200, 2), darkInk);

    FlipFixture f;
    f.flip(UIViewAnimationOptionTransitionFlipFromBottom, "casa");
    advance(0.15);
    Canvas canvas = draw(*f.root, 200, 200, 2);
    // Judged by alpha alone, and a low one, since an edge-on side is shaded and so thin that it
    // may cover its pixels in part.
    const Box edge = inkBox(canvas, [](Pixel p) { return p.a > 60; });
    ASSERT_FALSE(edge.empty()) << "an edge-on card still shows as a line";
    EXPECT_LE(edge.bottom - edge.top, 2) << "a line about the middle, not a 100-point card";
    EXPECT_NEAR(edge.midY(), 100, 1);
    EXPECT_GT(edge.right - edge.left, 90);

    // Brings the clock to 0.3 s in all, the full duration, so this frame must already be flat.
    advance(0.15);
    canvas = draw(*f.root, 200, 200, 2);
    EXPECT_TRUE(near(canvas.pixelAtPoint(100, 52), 0, 255, 0)) << "flat again " << str(canvas.pixelAtPoint(100, 52));
    const Box casa = inkBox(canvas, darkInk);
    ASSERT_FALSE(casa.empty());
    EXPECT_NEAR(casa.left, casaAtRest.left, 0.5);
    EXPECT_NEAR(casa.right, casaAtRest.right, 0.5);
    EXPECT_NEAR(casa.top, casaAtRest.top, 0.5);
    EXPECT_NEAR(casa.bottom, casaAtRest.bottom, 0.5);
}

TEST_F(ViewRendererTest, FlipTurnsInPerspectiveWithTheLeadingEdgeNearer) {
    // A third of the way through, the old side has turned a quarter (the turn eases in). The
    // leading edge comes towards the viewer and is drawn longer than the trailing one.
    struct Case {
        UIViewAnimationOptions kind;
        bool vertical;      // turns about the horizontal middle line
        bool nearEndLeads;  // the bottom or right edge leads
    };
    const Case cases[] = {
        {UIViewAnimationOptionTransitionFlipFromBottom, true, true},
        {UIViewAnimationOptionTransitionFlipFromTop, true, false},
        {UIViewAnimationOptionTransitionFlipFromRight, false, true},
        {UIViewAnimationOptionTransitionFlipFromLeft, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind >> 20);
        // All four directions run in one test body, so a turn left unfinished by the last one must
        // be off the loop before the next fixture starts its own.
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        FlipFixture f;
        f.flip(c.kind, "casa");
        advance(0.1);
        const Canvas canvas = draw(*f.root, 200, 200, 2);
        // Along the turning axis the card is shorter; across it, the near edge is longer.
        const double through = greenRun(canvas, 60, !c.vertical);
        // Measured on the line at 60, ten points inside the card's edge and beside the word,
        // running in the direction that the turn shortens: a column for flips from top or bottom,
        // a row for left or right.
        EXPECT_LT(through, 90) << "shortened across the axis";
        EXPECT_GT(through, 40) << "but not yet edge-on";
        // Places the two measuring lines evenly about the middle. If 72 points were green, half is
        // 72 / 2 - 6 = 30, and the lines lie at 130 and 70.
        const double half = through / 2 - 6;  // stay clear of the rounded corners
        const double nearEnd = greenRun(canvas, 100 + half, c.vertical);
        const double farEnd = greenRun(canvas, 100 - half, c.vertical);
        if (c.nearEndLeads) {
            EXPECT_GT(nearEnd, farEnd + 5);
        } else {
            EXPECT_GT(farEnd, nearEnd + 5);
        }
        // The turned side is laid down in bands: no seam may show between them.
        for (double along = 100 - half; along <= 100 + half; along += 0.5) {
            // Steps of half a point are single pixels at scale 2, so no row or column is skipped.
            // Full alpha is required because the root is transparent: a gap between bands would
            // let the empty canvas through.
            const Pixel p = c.vertical ? canvas.pixelAtPoint(60, along) : canvas.pixelAtPoint(along, 60);
            ASSERT_TRUE(cardGreen(p) && p.a == 255) << "seam at " << along << ": " << str(p);
        }
    }
}

TEST_F(ViewRendererTest, TapDuringAFlipChangesNothingOnScreenAtThatMoment) {
    // Before the middle the old word is still turning away; after it the new one is coming up.
    // Either way the second flip starts from exactly the picture that was showing.
    for (double tapAt : {0.05, 0.1, 0.2, 0.25}) {
        SCOPED_TRACE(tapAt);
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        FlipFixture f;
        f.flip(UIViewAnimationOptionTransitionFlipFromBottom, "casa");
        advance(tapAt);
        const Canvas before = draw(*f.root, 200, 200, 2);
        // No time passes between the two draws, so any differing pixel comes from starting the
        // second flip. The comparison is exact, without a tolerance for rounding.
        f.flip(UIViewAnimationOptionTransitionFlipFromBottom, "house");
        const Canvas after = draw(*f.root, 200, 200, 2);
        int differing = 0;
        for (int y = 0; y < before.pixelHeight(); ++y)
            for (int x = 0; x < before.pixelWidth(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0);

        // Counted from the tap, this is the whole duration of the second flip, however late in the
        // first one the tap came.
        advance(0.3);
        const Box word = inkBox(draw(*f.root, 200, 200, 2), darkInk);
        EXPECT_FALSE(word.empty()) << "flat with its word once the last flip is done";
        EXPECT_NEAR(word.midY(), 100, 3);
    }
}

// A card that counts how often it is drawn.
class CountedCard : public UIView {
public:
    // The renderer works on const views, which is why the counter is mutable. It rises when the
    // card's content is painted, not when a kept picture of a side is laid down again, so it tells
    // drawing from reuse.
    void draw(Painter& painter, CGRect rect) const override {
        ++draws;
        painter.fill(rect, 0, kGreen);
    }
    mutable int draws = 0;
};

TEST_F(ViewRendererTest, FlippingSideIsDrawnOncePerTransitionAndSide) {
    auto root = create<UIView>(CGRect{0, 0, 200, 200});
    auto card = create<CountedCard>(CGRect{50, 50, 100, 100});
    card->addSubview(FlipFixture::word("house"));
    root->addSubview(card);
    const auto flip = [&](const std::string& to) {
        UIView::transitionWithView(card, 0.3, UIViewAnimationOptionTransitionFlipFromBottom, [&] {
            card->subviews().front()->removeFromSuperview();
            card->addSubview(FlipFixture::word(to));
        });
    };
    // Each round draws first and advances afterwards, so the clock ends 20 ms beyond the last
    // frame drawn. Seven rounds from the start draw at 0 to 0.12 s and leave the clock at 0.14 s.
    const auto frames = [&](int count) {  // 20 ms apart
        for (int i = 0; i < count; ++i) {
            draw(*root, 200, 200, 2);
            advance(0.02);
        }
    };

    flip("casa");
    frames(7);  // 0 to 0.12 s: the old side, turning away
    EXPECT_EQ(card->draws, 1);
    // The first of these frames, at 0.14 s, is still before the middle and uses the old side
    // again. The new side is drawn once, when the turn passes 0.15 s.
    frames(8);  // to 0.28 s: past the middle, the new side
    EXPECT_EQ(card->draws, 2);
    advance(0.02);
    EXPECT_FALSE(card->activeTransition());
    // This draw comes before the count of kept sides because the renderer has to meet the card
    // without a transition to let its picture go.
    draw(*root, 200, 200, 2);
    EXPECT_EQ(renderer.keptTurnedSides(), 0u) << "freed once the transition ended";
    EXPECT_EQ(card->draws, 3) << "drawn flat again";

    flip("house");
    frames(3);
    EXPECT_EQ(renderer.keptTurnedSides(), 1u);
    EXPECT_EQ(card->draws, 4);
    flip("casa");  // a tap mid-turn: a new transition draws its side anew
    frames(3);
    EXPECT_EQ(card->draws, 5);
    frames(7);  // past its middle
    EXPECT_EQ(card->draws, 6);
    // The new side's subviews replaced during the turn (Next pressed): drawn with them.
    card->subviews().front()->removeFromSuperview();
    card->addSubview(FlipFixture::word("perro"));
    frames(1);
    EXPECT_EQ(card->draws, 7);
}

TEST_F(ViewRendererTest, FlipInsideAFlippingSideIsKeptBesideIt) {
    // The inner view's side is drawn (and kept) while the outer side is being drawn.
    auto root = create<UIView>(CGRect{0, 0, 200, 200});
    auto outer = create<CountedCard>(CGRect{20, 20, 160, 160});
    auto inner = create<CountedCard>(CGRect{30, 30, 100, 100});
    inner->addSubview(FlipFixture::word("house"));
    outer->addSubview(inner);
    root->addSubview(outer);
    // The change blocks are empty, so both faces of each view look alike and the counts depend on
    // the turning alone. Five frames end at 0.08 s, before either view reaches its middle, so each
    // needs one side and the renderer holds two.
    UIView::transitionWithView(outer, 0.3, UIViewAnimationOptionTransitionFlipFromLeft, [] {});
    UIView::transitionWithView(inner, 0.3, UIViewAnimationOptionTransitionFlipFromBottom, [] {});
    for (int i = 0; i < 5; ++i) {
        const Box ink = inkBox(draw(*root, 200, 200, 2), cardGreen);
        ASSERT_FALSE(ink.empty());
        advance(0.02);
    }
    EXPECT_EQ(outer->draws, 1);
    EXPECT_EQ(inner->draws, 1);
    EXPECT_EQ(renderer.keptTurnedSides(), 2u);
}

TEST_F(ViewRendererTest, SidesDrawnAheadServeTheFlipWhileTheCardShowsWhatTheyShow) {
    // Two alike cards, one of them marked as turning over: both turn, and every frame of the
    // two is the same picture. The sides drawn ahead (the one up, in an idle moment; the one
    // coming up, after the turn's first frame) spare the frames their drawing, unless the card
    // changed after they were drawn (a word's text set anew): then the frame draws the side.
    struct Case {
        // The count for the first case is 1 because the side coming up is itself drawn during the
        // turn, though ahead of its use. A change to either side makes one prepared picture
        // outdated and costs one more drawing.
        const char* name;
        bool upChanged, comingChanged;
        int drawsInTheTurn;  // of the marked card, from its first frame on
    };
    const Case cases[] = {
        {"as drawn ahead", false, false, 1},
        {"the side up changed before the tap", true, false, 2},
        {"the side coming up changed during the turn", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        // Both labels are held here, not just by the card, because each turn takes one off the
        // card and the next turn puts it back.
        struct Card {
            std::shared_ptr<UIView> root = create<UIView>(CGRect{0, 0, 200, 200});
            std::shared_ptr<CountedCard> card = create<CountedCard>(CGRect{50, 50, 100, 100});
            std::shared_ptr<UILabel> word = FlipFixture::word("house");
            std::shared_ptr<UILabel> coming = FlipFixture::word("casa");
            Card() {
                card->layer().setCornerRadius(10);
                card->setClipsToBounds(true);
                card->addSubview(word);
                root->addSubview(card);
            }
        } plain, ahead;
        ahead.card->setTurnsOver(true);
        // The unmarked card gets a renderer of its own, so the counts read from the fixture's
        // renderer concern the marked card alone.
        ViewRenderer plainRenderer;
        // Renders both cards at the same clock time and counts unequal pixels. Every call is also
        // a frame for both renderers, so it can add to the card's draw count and set off drawing
        // ahead.
        const auto differing = [&] {
            Canvas a(200, 200, 2), b(200, 200, 2);
            plainRenderer.render(*plain.root, a);
            renderer.render(*ahead.root, b);
            int count = 0;
            for (int y = 0; y < a.pixelHeight(); ++y)
                for (int x = 0; x < a.pixelWidth(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y)) ++count;
            return count;
        };

        EXPECT_EQ(differing(), 0);
        EXPECT_EQ(renderer.sidesDrawnAhead(), 0u);
        // Runs what is waiting on the loop without moving the clock. The count was 0 just before,
        // so the side is prepared here and not within the frame.
        RunLoop::main().runDue();  // the loop's next turn
        EXPECT_EQ(renderer.sidesDrawnAhead(), 1u);
        EXPECT_EQ(ahead.card->draws, 2) << "drawn flat, then ahead";
        for (Card* card : {&plain, &ahead}) {
            // Comes after the side was drawn ahead and before the turn starts, which makes that
            // picture outdated. Both cards get the change, or their pictures would differ for that
            // reason alone.
            if (c.upChanged) card->word->setText("dog");
            UIView::transitionWithView(card->card, 0.3, UIViewAnimationOptionTransitionFlipFromBottom, [card] {
                card->word->removeFromSuperview();
                card->card->addSubview(card->coming);
            });
        }
        for (int frame = 0; frame < 14; ++frame) {  // to 0.26 s of the 0.3 s turn
            ASSERT_EQ(differing(), 0) << "frame " << frame;
            advance(0.02);  // the side coming up is drawn ahead after the first frame
            // By now the side coming up was prepared, after frame 0, but it is not shown before
            // the middle at 0.15 s, about frame 8. The new text has to replace the prepared
            // picture before anyone sees it.
            if (frame == 1 && c.comingChanged)
                for (Card* card : {&plain, &ahead}) card->coming->setText("perro");
        }
        // The 2 are the flat drawing and the one ahead, both made before the turn.
        EXPECT_EQ(ahead.card->draws, 2 + c.drawsInTheTurn);
        advance(0.1);
        EXPECT_EQ(differing(), 0) << "flat again";
        EXPECT_EQ(renderer.keptTurnedSides(), 0u);
        EXPECT_EQ(renderer.sidesDrawnAhead(), 1u) << "the side the turn brought up, for the next turn";

        // Turned back at once: the next turn starts from the side the last one brought up.
        const int draws = ahead.card->draws;
        for (Card* card : {&plain, &ahead})
            UIView::transitionWithView(card->card, 0.3, UIViewAnimationOptionTransitionFlipFromBottom, [card] {
                card->coming->removeFromSuperview();
                card->card->addSubview(card->word);
            });
        EXPECT_EQ(differing(), 0) << "the next turn's first frame";
        // An unchanged count proves that the first frame was laid down from the picture prepared
        // earlier, with no drawing of the card inside that frame.
        EXPECT_EQ(ahead.card->draws, draws);
        // Nineteen more frames reach 0.38 s, so the comparison covers the rest of the turn, its
        // end and several flat frames after it.
        for (int frame = 1; frame < 20; ++frame) {
            advance(0.02);
            ASSERT_EQ(differing(), 0) << "the next turn's frame " << frame;
        }
    }
}
