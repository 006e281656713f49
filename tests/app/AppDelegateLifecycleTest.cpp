// The delegate inside a running application: reached by the best-time record from launch to
// termination, and told of launching and termination.

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "storage/DataSaverC.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"
#include "ui/kit/UIApplication.h"

namespace lexivo {
namespace {

using Times = std::vector<std::optional<double>>;

class AppDelegateLifecycleTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        // The starter is static state and its lambda holds this fixture's address, so TearDown
        // puts nullptr back before the fixture is destroyed.
        AppDelegate::setAdvertisingServiceStarter([this] { ++adServiceStarts_; });
    }
    void TearDown() override { AppDelegate::setAdvertisingServiceStarter(nullptr); }

    int adServiceStarts_ = 0;
    diag::ScopedCapture capture_;
};

TEST_F(AppDelegateLifecycleTest, LaunchingStartsTheAdServiceWhateverTheOptions) {
    const LaunchOptions optionSets[] = {{}, {{"UIApplicationLaunchOptionsURLKey", "lexivo://match"}}};
    for (const auto& options : optionSets) {
        AppDelegate delegate(DataPaths::underDataDirectory(dir_.path()));
        UIApplication application;
        EXPECT_TRUE(delegate.applicationDidFinishLaunchingWithOptions(application, options));
    }
    // Two option sets, with one delegate and one application each: the count goes 0, 1, 2, so the
    // options neither suppress nor repeat the start.
    EXPECT_EQ(adServiceStarts_, 2);
    EXPECT_FALSE(std::filesystem::exists(documents())) << "launching opens no store";
}

TEST_F(AppDelegateLifecycleTest, TheBestTimeGoesThroughTheRunningApplicationsDelegate) {
    // The test keeps its own reference, so the delegate outlives the application; current()
    // turning null after the block therefore comes from the application's end, not from the
    // delegate's.
    auto delegate = std::make_shared<AppDelegate>(DataPaths::underDataDirectory(dir_.path()));
    {
        UIApplication application;
        application.setDelegate(delegate);
        application.finishLaunching();
        EXPECT_EQ(adServiceStarts_, 1);
        EXPECT_EQ(AppDelegate::current(), delegate.get());

        DataSaverC::ensureBestTimeRecord();
        DataSaverC::updateBestTime(42.0);
        EXPECT_EQ(DataSaverC::loadBestTime(), 42.0);
        // Read back through the fixture as well as through loadBestTime(): exactly one record
        // exists, though ensureBestTimeRecord() ran before the update.
        EXPECT_EQ(storedTimes(), Times{42.0});

        application.enterBackground();
        application.enterForeground();
        application.becomeActive();
        application.terminate();
        // The whole path through background and termination leaves no Lexivo.sqlite, even though a
        // best time was stored; that record lives elsewhere.
        EXPECT_FALSE(std::filesystem::exists(documents() / "Lexivo.sqlite")) << "nothing to save in it";
    }
    EXPECT_EQ(AppDelegate::current(), nullptr);
    EXPECT_TRUE(capture_.consoleLines().empty());
}

}  // namespace
}  // namespace lexivo
