// The start-up as UIApplicationMain runs it, without a shell: the delegate is made by name,
// launching starts the advertising service, and the first screen is built from the shipped
// interface description and loaded in the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "storage/DataPaths.h"
#include "support/Diagnostics.h"
#include "tests/main/RecordingAdService.h"
#include "ui/kit/ClassRegistry.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIScreen.h"
#include "ui/main/ViewController.h"

namespace lexivo {
namespace {

TEST(Startup, LaunchStartsTheAdServiceThenBuildsAndLoadsTheFirstScreen) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-startup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // mkdtemp() replaces the XXXXXX in the string itself, so the folder's name is copied only
    // after the call.
    const std::filesystem::path data = pattern;
    DataPaths::setDataDirectory(data);
    ::unsetenv("LEXIVO_BANNER_AD_UNIT");
    ::unsetenv("LEXIVO_INTERSTITIAL_AD_UNIT");
    RunLoop::main().reset();
    RunLoop::main().setClock(std::make_shared<ManualClock>());
    auto ads = std::make_shared<testing::RecordingAdService>();
    // The service is shared by the whole process: the old one is kept to be put back at the end,
    // and the test holds its own reference to the new one to read the recorded calls.
    auto previous = AdService::setSharedInstance(ads);
    diag::ScopedCapture log;

    std::ostringstream errors;
    ASSERT_TRUE(MainInterface::install(errors)) << errors.str();
    // Set before launch, because the frames of the view and the banner are worked out from the
    // screen size.
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 812));
    {
        // Lives in a block of its own, so it is gone before the service is put back, the run loop
        // is reset and the data folder is removed.
        UIApplication application;
        application.setDelegate(ClassRegistry::make<UIApplicationDelegate>(AppDelegate::kClassName));
        ASSERT_NE(application.delegate(), nullptr);
        application.finishLaunching({{"UIApplicationLaunchOptionsURLKey", "lexivo://ignored"}});

        // The whole list is compared, so order and number both count: one start, ahead of one
        // banner and one interstitial call.
        EXPECT_EQ(ads->calls, (std::vector<std::string>{"start", "banner", "interstitial"}));
        // The deployment defaults of resources/ad-units.json.
        EXPECT_EQ(ads->bannerUnits, std::vector<std::string>{"lexivo-house/banner"});
        EXPECT_EQ(ads->interstitialUnits, std::vector<std::string>{"lexivo-house/interstitial"});

        auto* window = application.window();
        ASSERT_NE(window, nullptr);
        auto vc = std::dynamic_pointer_cast<ViewController>(window->rootViewController());
        ASSERT_NE(vc, nullptr);
        ASSERT_TRUE(vc->isViewLoaded());
        EXPECT_EQ(vc->view()->frame(), CGRectMake(0, 0, 375, 812));
        EXPECT_EQ(vc->MButtonA.size(), 4u);
        ASSERT_NE(vc->bannerView.lock(), nullptr);
        // x is (375 - 320) / 2 = 27.5 and y is 812 - 50 = 762.
        EXPECT_EQ(vc->bannerView.lock()->frame(), CGRectMake(27.5, 762, 320, 50));
        ASSERT_NE(vc->doneButton.lock(), nullptr);
        EXPECT_TRUE(vc->doneButton.lock()->isHidden());
        EXPECT_TRUE(log.consoleHas("height: 812.0"));
        EXPECT_TRUE(log.systemLogHas("első"));
        // The store file is there before terminate(), so it is made during launch and not by a
        // save at the end.
        EXPECT_TRUE(std::filesystem::exists(data / "Documents" / AppDelegate::kStoreFileName));
        application.terminate();
    }
    AdService::setSharedInstance(previous);
    RunLoop::main().reset();
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace lexivo
