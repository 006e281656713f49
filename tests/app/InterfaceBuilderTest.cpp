// Building the first screen from the interface description, and the faults that stop the
// program at start with one line naming them.
#include "app/InterfaceBuilder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/MainInterface.h"
#include "ui/kit/UIButton.h"
#include "ui/main/ViewController.h"

namespace lexivo {
namespace {

// Pastes its arguments into the JSON unescaped: views is the inside of the list, so a caller joins
// several views with "," itself, and an empty string gives an empty list.
std::string description(const std::string& views, const std::string& controller = "ViewController") {
    return R"({"initialViewController": ")" + controller + R"(", "views": [)" + views + "]}";
}

// Each axis is fixed by two values. On a 375 by 667 screen the button is 375 - 15 - 15 = 345 wide
// and its top is at 667 - 60 - 50 = 557.
const std::string kDone =
    R"({"class": "UIButton", "outlet": "doneButton", "hidden": true, "title": "Done", "action": "flashexit:",
        "layout": {"left": 15, "right": 15, "bottom": 60, "height": 50}})";
const std::string kBanner =
    R"({"class": "BannerView", "outlet": "bannerView", "layout": {"width": 320, "centerX": 0, "height": 50, "bottom": 0}})";

class InterfaceBuilderTest : public ::testing::Test {
protected:
    // The classes are registered before each test because a description names its controller and
    // views only as strings, which have to be matched to classes.
    void SetUp() override { MainInterface::registerClasses(); }

    static std::shared_ptr<ViewController> build(const std::string& json, CGSize screen = {375, 667}) {
        InterfaceBuilder builder(InterfaceDescription::parse(json));
        return std::dynamic_pointer_cast<ViewController>(builder.instantiateInitialViewController(screen));
    }
    // Gives the fault as text so that the cases can be a table. Both parse() and validate() run
    // inside the try, so a fault from either step is returned; "(accepted)" means neither threw,
    // and an exception of another type still fails the test.
    static std::string fault(const std::string& json) {
        try {
            InterfaceBuilder(InterfaceDescription::parse(json)).validate();
        } catch (const InterfaceError& e) {
            return e.what();
        }
        return "(accepted)";
    }
};

TEST_F(InterfaceBuilderTest, ShippedDescriptionConnectsBothOutletsBeforeTheViewLoads) {
    for (CGSize screen : {CGSize{375, 667}, CGSize{320, 568}, CGSize{768, 1024}}) {
        InterfaceBuilder builder(InterfaceDescription::load());
        auto vc = std::dynamic_pointer_cast<ViewController>(builder.instantiateInitialViewController(screen));
        ASSERT_NE(vc, nullptr);
        EXPECT_FALSE(vc->isViewLoaded());  // it loads in the window
        // The outlets are weak references; lock() gives null when nothing was connected, and
        // otherwise keeps the view alive for the checks below.
        auto done = vc->doneButton.lock();
        auto banner = vc->bannerView.lock();
        ASSERT_NE(done, nullptr);
        ASSERT_NE(banner, nullptr);
        // Centred and flush with the bottom: x is 27.5, 0 and 224 for the three widths, and y is
        // 617, 518 and 974.
        EXPECT_EQ(banner->frame(), CGRectMake((screen.width - 320) / 2, screen.height - 50, 320, 50));
        EXPECT_TRUE(done->isHidden());
        EXPECT_EQ(done->titleForState(UIControlStateNormal), "Done");
        EXPECT_EQ(done->actionCount(), 1u);
        ASSERT_NE(done->superview(), nullptr);
        // The order of the subviews counts too: the button first, then the banner, both in one
        // container as large as the screen.
        const auto& views = done->superview()->subviews();
        ASSERT_EQ(views.size(), 2u);
        EXPECT_EQ(views[0], done);
        EXPECT_EQ(views[1], banner);
        EXPECT_EQ(done->superview()->frame(), CGRectMake(0, 0, screen.width, screen.height));
    }
}

TEST_F(InterfaceBuilderTest, FaultsNameWhatIsWrong) {
    const std::string kTitleOnBanner =
        R"({"class": "BannerView", "outlet": "bannerView", "title": "Ad", "layout": {"left": 0, "right": 0, "top": 0, "height": 50}})";
    const std::string kBannerSendingAction =
        R"({"class": "BannerView", "outlet": "bannerView", "action": "flashexit:", "layout": {"left": 0, "right": 0, "top": 0, "height": 50}})";
    const std::string kButtonAsBanner =
        R"({"class": "UIButton", "outlet": "bannerView", "layout": {"left": 0, "right": 0, "top": 0, "height": 50}})";
    // Each description is right except for one thing, so the message comes from that fault alone.
    // Views are counted from 1: the slider after kDone and kBanner is view 3. The last case brings
    // its own doneButton instead of kDone, as a second one would be a duplicate outlet.
    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {description(kBanner), "outlet doneButton is not connected"},
        {description(kDone), "outlet bannerView is not connected"},
        {description(kDone + "," + kBanner, "MainController"), "unknown view controller class \"MainController\""},
        {description(kDone + "," + kBanner +
                     R"(, {"class": "UISlider", "layout": {"left": 0, "width": 1, "top": 0, "height": 1}})"),
         "view 3: unknown view class \"UISlider\""},
        {description(kDone + "," + kButtonAsBanner),
         "view 2 (outlet bannerView): ViewController has no outlet bannerView that takes a UIButton"},
        {description(
             kDone + "," + kBanner +
             R"(, {"class": "UIButton", "outlet": "menuButton", "layout": {"left": 0, "width": 1, "top": 0, "height": 1}})"),
         "has no outlet menuButton"},
        {description(kDone + "," + kBannerSendingAction),
         "view 2 (outlet bannerView): only a control sends an \"action\""},
        {description(kDone + "," + kTitleOnBanner), "only a button has a \"title\""},
        {description(
             kBanner +
             R"(, {"class": "UIButton", "outlet": "doneButton", "action": "close", "layout": {"left": 0, "width": 1, "top": 0, "height": 1}})"),
         "the controller has no action \"close\""},
    };
    for (const auto& c : cases) EXPECT_NE(fault(c.json).find(c.message), std::string::npos) << fault(c.json);
    // The unbroken pair passes, which shows that the cases above fail for their one change and not
    // for the parts they share.
    EXPECT_EQ(fault(description(kDone + "," + kBanner)), "(accepted)");
}

// A resource folder holding only an interface description.
class MainInterfaceInstall : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string at once, since the setenv() below may invalidate the pointer that
        // getenv() returned. An unset variable leaves previous_ empty, so TearDown can tell unset
        // from set to an empty value.
        if (const char* old = std::getenv("LEXIVO_RESOURCE_DIR")) previous_ = old;
        dir_ = std::filesystem::temp_directory_path() / ("lexivo-interface-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ::setenv("LEXIVO_RESOURCE_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (previous_) ::setenv("LEXIVO_RESOURCE_DIR", previous_->c_str(), 1);
        else ::unsetenv("LEXIVO_RESOURCE_DIR");
        std::filesystem::remove_all(dir_);
    }
    std::string install(const std::optional<std::string>& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // install() reads it; opening it truncates what the previous case left. With nullopt
        // nothing is written.
        if (json) std::ofstream(dir_ / InterfaceDescription::kFileName) << *json;
        std::ostringstream errors;
        const bool ok = MainInterface::install(errors);
        return ok ? "(installed)" + errors.str() : errors.str();
    }

    std::filesystem::path dir_;
    std::optional<std::string> previous_;
};

TEST_F(MainInterfaceInstall, FaultyDescriptionGivesOneLineNamingTheFileAndTheFault) {
    const std::string file = (dir_ / InterfaceDescription::kFileName).string();
    const struct {
        std::optional<std::string> json;
        std::string line;
    } cases[] = {
        {description(kDone), "lexivo: interface description " + file + ": outlet bannerView is not connected\n"},
        {description(kBanner), "lexivo: interface description " + file + ": outlet doneButton is not connected\n"},
        {std::string("{\"views\": "), "lexivo: interface description " + file + ": not valid JSON\n"},
        {description(kDone + "," + kBanner), "(installed)"},
    };
    for (const auto& c : cases) EXPECT_EQ(install(c.json), c.line);
    // The last case left a good description in the folder; it has to go, or the missing-file
    // message would not be reached.
    std::filesystem::remove(dir_ / InterfaceDescription::kFileName);
    EXPECT_EQ(install(std::nullopt),
              "lexivo: interface description \"main-interface.json\" is missing from " + dir_.string() + "\n");
}

}  // namespace
}  // namespace lexivo
