/*
 * Checks how JSON text becomes an interface description and how that description answers questions
 * about layout. Text goes through parse(), which throws InterfaceError for a faulty description,
 * while load() fetches the shipped one; outlet() then finds a view by its outlet name, and
 * frameIn() works out its frame for a given screen size. Each axis must be given by exactly two
 * values. Whether the needed outlets are present is a separate step, requireOutlets(), so a
 * description may parse and still be refused there.
 */
#include "app/InterfaceDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace lexivo {
namespace {

std::string withLayout(const std::string& layout) {
    return R"({"initialViewController": "ViewController", "views": [
        {"class": "BannerView", "outlet": "bannerView", "layout": )" +
           layout + "}]}";
}

TEST(InterfaceDescription, LayoutsFollowTheScreenSize) {
    // Distances are measured from the named edge, and centre values are offsets from the middle.
    // In the fourth case x is 200 - 5 - 100 = 95 and y is (100 - 10) / 2 - 10 = 35. In the last,
    // 375 - 300 - 300 is negative, so the width becomes 0 while x stays 300.
    const struct {
        const char* layout;
        double width, height;
        InterfaceDescription::Frame frame;
    } cases[] = {
        {R"({"width": 320, "centerX": 0, "height": 50, "bottom": 0})", 375, 667, {27.5, 617, 320, 50}},
        {R"({"width": 320, "centerX": 0, "height": 50, "bottom": 0})", 768, 1024, {224, 974, 320, 50}},
        {R"({"left": 15, "right": 15, "top": 20, "height": 50})", 375, 812, {15, 20, 345, 50}},
        {R"({"width": 100, "right": 5, "height": 10, "centerY": -10})", 200, 100, {95, 35, 100, 10}},
        {R"({"left": 300, "right": 300, "top": 0, "bottom": 0})", 375, 667, {300, 0, 0, 667}},
    };
    for (const auto& c : cases) {
        auto description = InterfaceDescription::parse(withLayout(c.layout));
        auto frame = description.outlet("bannerView")->frameIn(c.width, c.height);
        EXPECT_DOUBLE_EQ(frame.x, c.frame.x) << c.layout << " in " << c.width;
        EXPECT_DOUBLE_EQ(frame.y, c.frame.y) << c.layout;
        EXPECT_DOUBLE_EQ(frame.width, c.frame.width) << c.layout;
        EXPECT_DOUBLE_EQ(frame.height, c.frame.height) << c.layout;
    }
}

TEST(InterfaceDescription, FaultsAreNamedInOneLine) {
    // The horizontal faults give one, three and again three values, centerX counting as one of
    // them. The misspelt "botom" is reported as an unknown key, not as a missing vertical value,
    // which points at the typo itself.
    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"views": []})", "lacks \"initialViewController\""},
        {R"({"initialViewController": "ViewController"})", "lacks a \"views\" list"},
        {R"({"initialViewController": "ViewController", "views": [], "outlets": {}})", "unknown key \"outlets\""},
        {R"({"initialViewController": "ViewController", "views": [{"outlet": "x", "layout": {}}]})",
         "view 1 lacks \"class\""},
        {withLayout(R"({"width": 320, "height": 50, "bottom": 0})"),
         "view 1 (outlet bannerView): give exactly two of \"left\", \"width\", \"right\""},
        {withLayout(R"({"left": 0, "width": 320, "right": 0, "height": 50, "bottom": 0})"), "exactly two of"},
        {withLayout(R"({"width": 320, "centerX": 0, "left": 3, "height": 50, "bottom": 0})"), "exactly two of"},
        {withLayout(R"({"width": "wide", "centerX": 0, "height": 50, "bottom": 0})"), "\"width\" must be a number"},
        {withLayout(R"({"width": 320, "centerX": 0, "height": 50, "botom": 0})"), "unknown key \"botom\""},
        {R"({"initialViewController": "ViewController", "views": [
            {"class": "UIButton", "outlet": "doneButton", "layout": {"left": 0, "width": 1, "top": 0, "height": 1}},
            {"class": "UIButton", "outlet": "doneButton", "layout": {"left": 0, "width": 1, "top": 0, "height": 1}}]})",
         "outlet doneButton is connected twice"},
    };
    for (const auto& c : cases) {
        try {
            InterfaceDescription::parse(c.json);
            // Reached only if parse() did not throw; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const InterfaceError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(InterfaceDescription, RequiredOutletsMustBeConnected) {
    auto description = InterfaceDescription::parse(withLayout(R"({"left": 0, "right": 0, "top": 0, "bottom": 0})"));
    // The same description passes when only bannerView is asked for, so the failure below comes
    // from doneButton alone.
    EXPECT_NO_THROW(description.requireOutlets({"bannerView"}));
    try {
        description.requireOutlets({"bannerView", "doneButton"});
        ADD_FAILURE() << "missing doneButton accepted";
    } catch (const InterfaceError& e) {
        EXPECT_STREQ(e.what(), "outlet doneButton is not connected");
    }
}

TEST(InterfaceDescription, ShippedDescriptionPutsTheBannerAtTheBottomCentre) {
    auto description = InterfaceDescription::load();
    EXPECT_EQ(description.initialViewController(), "ViewController");
    const auto* banner = description.outlet("bannerView");
    ASSERT_NE(banner, nullptr);
    // Naming std::pair in the first element is what lets the compiler deduce the type of the bare
    // braces after it.
    for (auto [w, h] : {std::pair{375.0, 667.0}, {320.0, 568.0}, {430.0, 932.0}, {768.0, 1024.0}}) {
        auto frame = banner->frameIn(w, h);
        EXPECT_DOUBLE_EQ(frame.x + frame.width / 2, w / 2);
        EXPECT_DOUBLE_EQ(frame.y + frame.height, h);
        EXPECT_DOUBLE_EQ(frame.width, 320);
        EXPECT_DOUBLE_EQ(frame.height, 50);
    }
    const auto* done = description.outlet("doneButton");
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->hidden);
    EXPECT_EQ(done->action, "flashexit:");
}

}  // namespace
}  // namespace lexivo
