// How the screen sits in a resized window: the scale that fits (shape kept), the centring on
// whole pixels, input mapped back through both, and the picture a window's capture draws there.
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIScreen.h"
#include "ui/kit/UIViewController.h"
#include "ui/platform/ScreenCapture.h"
#include "ui/platform/ScreenFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace lexivo;
using namespace lexivo::platform;

namespace {

struct FitCase {
    const char* name;
    CGSize screen;
    int pixelWidth, pixelHeight;
    double scale, offsetX, offsetY;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.screen.width << "x" << c.screen.height << " points in " << c.pixelWidth << "x" << c.pixelHeight
         << " pixels";
}

class ScreenFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTable, ScaleAndOffsetAndTheWayBack) {
    const FitCase& c = GetParam();
    const ScreenFit fit = ScreenFit::fit(c.screen, c.pixelWidth, c.pixelHeight);
    EXPECT_NEAR(fit.scale, c.scale, 1e-9);
    EXPECT_EQ(fit.offsetX, c.offsetX);
    EXPECT_EQ(fit.offsetY, c.offsetY);
    // The screen lies inside the drawable, touching two opposite sides of it.
    const CGPoint end = fit.toPixel({c.screen.width, c.screen.height});
    EXPECT_LE(end.x, fit.pixelWidth + 1e-9);
    EXPECT_LE(end.y, fit.pixelHeight + 1e-9);
    EXPECT_TRUE(std::abs(end.x - fit.pixelWidth) < 1 || std::abs(end.y - fit.pixelHeight) < 1);

    // Points go to pixels and back unchanged; the centre of the drawable is near the screen's.
    for (const CGPoint p : {CGPoint{0, 0}, CGPoint{c.screen.width / 3, c.screen.height / 7},
                            CGPoint{c.screen.width - 0.5, c.screen.height - 0.25}}) {
        const CGPoint pixel = fit.toPixel(p);
        const CGPoint back = fit.toPoint(pixel.x, pixel.y);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
        EXPECT_TRUE(fit.onScreen(back));
    }
    const CGPoint middle = fit.toPoint(fit.pixelWidth / 2.0, fit.pixelHeight / 2.0);
    EXPECT_NEAR(middle.x, c.screen.width / 2, 0.5 / fit.scale + 1e-9);
    EXPECT_NEAR(middle.y, c.screen.height / 2, 0.5 / fit.scale + 1e-9);

    // A place in the margin (where there is one) is off the screen.
    if (fit.offsetX >= 1) {
        EXPECT_FALSE(fit.onScreen(fit.toPoint(fit.offsetX - 1, fit.pixelHeight / 2.0)));
        EXPECT_FALSE(fit.onScreen(fit.toPoint(fit.pixelWidth - fit.offsetX + 0.5, fit.pixelHeight / 2.0)));
    }
    if (fit.offsetY >= 1) {
        EXPECT_FALSE(fit.onScreen(fit.toPoint(fit.pixelWidth / 2.0, fit.offsetY - 1)));
        EXPECT_FALSE(fit.onScreen(fit.toPoint(fit.pixelWidth / 2.0, fit.pixelHeight - fit.offsetY + 0.5)));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitTable,
                         ::testing::Values(FitCase{"AsOpened", {375, 667}, 375, 667, 1, 0, 0},
                                           FitCase{"TwiceTheSize", {375, 667}, 750, 1334, 2, 0, 0},
                                           FitCase{"WiderMarginsLeftAndRight", {375, 667}, 800, 1334, 2, 25, 0},
                                           FitCase{"TallerMarginsAboveAndBelow", {375, 667}, 750, 1400, 2, 0, 33},
                                           FitCase{"HalfAPixelOverIsNoMargin", {375, 667}, 751, 1334, 2, 0, 0},
                                           FitCase{"FittedToADisplay", {375, 667}, 576, 1024, 1024.0 / 667, 0, 0},
                                           FitCase{"TabletInASquare", {768, 1024}, 1000, 1000, 1000.0 / 1024, 125, 0},
                                           FitCase{"VeryWide", {375, 667}, 2000, 667, 1, 812, 0},
                                           FitCase{"OnePixel", {375, 667}, 1, 1, 1.0 / 667, 0, 0},
                                           FitCase{"NoneAtAllCountsAsOnePixel", {375, 667}, 0, -5, 1.0 / 667, 0, 0}),
                         [](const ::testing::TestParamInfo<FitCase>& test) { return std::string(test.param.name); });

// A window's capture draws the screen at the fitted scale and place, the margin in the root
// view's background, and nothing of a view that lies outside the screen (a panel about to
// slide in) shows in the margin.
TEST(WindowCapture, DrawsTheScreenCentredWithTheMarginInTheBackgroundColour) {
    const CGRect bounds = UIScreen::mainScreen().bounds();
    UIScreen::mainScreen().setBounds({0, 0, 100, 200});
    UIApplication::setLaunchHandler([](UIApplication&, UIWindow& window) {
        auto controller = create<UIViewController>();
        window.setRootViewController(controller);
        const auto& view = controller->view();
        view->setBackgroundColor(UIColor::initWithRed(0, 0.6, 0, 1));
        for (const CGRect frame : {CGRect{0, 0, 10, 10}, CGRect{90, 190, 10, 10}}) {
            auto corner = create<UIView>(frame);
            corner->setBackgroundColor(UIColor::initWithRed(1, 0, 0, 1));
            view->addSubview(corner);
        }
        auto outside = create<UIView>(CGRect{100, 0, 60, 200});
        outside->setBackgroundColor(UIColor::initWithRed(0, 0, 1, 1));
        view->addSubview(outside);
    });
    {
        UIApplication application;
        application.finishLaunching();
        ScreenCapture capture(ScreenFit::fit({100, 200}, 300, 400));  // scale 2, 50 pixels each side
        const render::Canvas& picture = capture.draw(application);
        ASSERT_EQ(picture.pixelWidth(), 300);
        ASSERT_EQ(picture.pixelHeight(), 400);
        const render::Pixel green{0, 153, 0, 255}, red{255, 0, 0, 255};
        EXPECT_EQ(picture.pixel(10, 200), green) << "left margin";
        EXPECT_EQ(picture.pixel(260, 10), green) << "right margin, where the outside view would be";
        EXPECT_EQ(picture.pixel(49, 5), green);
        EXPECT_EQ(picture.pixel(50, 0), red) << "the screen's top left corner";
        EXPECT_EQ(picture.pixel(69, 19), red);
        EXPECT_EQ(picture.pixel(70, 20), green);
        EXPECT_EQ(picture.pixel(249, 399), red) << "the screen's bottom right corner";
        EXPECT_EQ(picture.pixel(250, 399), green);

        // Resized to a tall window: the same screen, now at scale 1 with margins above and below.
        capture.refit(ScreenFit::fit({100, 200}, 100, 300));
        const render::Canvas& tall = capture.draw(application);
        ASSERT_EQ(tall.pixelHeight(), 300);
        EXPECT_EQ(tall.pixel(5, 45), green);
        EXPECT_EQ(tall.pixel(5, 55), red);
        EXPECT_EQ(tall.pixel(95, 245), red);
        EXPECT_EQ(tall.pixel(95, 255), green);
        application.terminate();
    }
    UIApplication::setLaunchHandler({});
    RunLoop::main().reset();
    UIScreen::mainScreen().setBounds(bounds);
}

}  // namespace
