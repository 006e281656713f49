#pragma once
// A main screen on a manual clock with scripted random numbers, its store and preferences in a
// temporary folder and a recording advertising service. load(W, H) builds what the interface
// description would (the Done button and the banner on a white main view), puts the controller
// in a window of that size (its view loads there) and makes the window key.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "RecordingAdService.h"
#include "storage/AppStores.h"
#include "storage/DataPaths.h"
#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "support/Diagnostics.h"
#include "tests/speech/SpeechFakes.h"
#include "ui/ads/AdService.h"
#include "ui/ads/AdUnitSettings.h"
#include "ui/ads/BannerView.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/ScriptedRandom.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UIWindow.h"
#include "ui/main/ViewController.h"
#include "ui/widgets/ScreenMetrics.h"
#include "ui/wordtable/SharedWordTable.h"

namespace lexivo::testing {

// The data folder of this test program: the standard preferences are bound to the first one
// resolved, so there is one per process, removed when the process ends.
inline const std::filesystem::path& testDataDirectory() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-main-XXXXXX").string();
            const char* made = ::mkdtemp(pattern.data());
            path = made ? made : pattern;
            DataPaths::setDataDirectory(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

class MainScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testDataDirectory();
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        resetScreenMetrics();
        resetSharedWordTable();
        previousAds_ = AdService::setSharedInstance(ads);
        ::setenv(AdUnitSettings::kBannerVariable, "test-banner-unit", 1);
        ::setenv(AdUnitSettings::kInterstitialVariable, "test-full-screen-unit", 1);
        NSUserDefaults::standardUserDefaults().setBoolForKey(true, ViewController::kLaunchedKey);
    }

    void TearDown() override {
        // A read a test left running on a worker ends before the screen and the loop go: the
        // program does not end under a detached thread still using them.
        waitForBackgroundWork();
        window.reset();
        controller.reset();
        AdService::setSharedInstance(previousAds_);
        ::unsetenv(AdUnitSettings::kBannerVariable);
        ::unsetenv(AdUnitSettings::kInterstitialVariable);
        RunLoop::main().reset();
        resetSharedWordTable();
        resetScreenMetrics();
    }

    std::shared_ptr<ViewController> load(double width, double height) {
        controller = create<ViewController>();
        controller->useProgressRecorder(ProgressRecorder::current());  // as the program hands its owner
        auto mainView = create<UIView>(CGRectMake(0, 0, width, height));
        mainView->setBackgroundColor(UIColor::whiteColor());
        doneButton = create<UIButton>(CGRectMake(15, height - 110, width - 30, 50));
        doneButton->setTitle("Done", UIControlStateNormal);
        mainView->addSubview(doneButton);
        controller->setOutlet("doneButton", doneButton);
        banner = create<BannerView>(CGRectMake((width - 320) / 2, height - 50, 320, 50));
        mainView->addSubview(banner);
        controller->setOutlet("bannerView", banner);
        controller->adoptInterfaceView(mainView);
        window = create<UIWindow>(CGRectMake(0, 0, width, height));
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        return controller;
    }

    // Runs what is due now (posted tasks such as the ad-load completion, and the progress read
    // on a worker once it is done) and lays out.
    void settle() {
        waitForBackgroundWork();
        RunLoop::main().runDue();
    }

    void tapCentreOf(const UIView& view) {
        const CGRect f = view.convertRectToView(view.bounds(), nullptr);
        window->tap(CGPointMake(CGRectGetMidX(f), CGRectGetMidY(f)));
        settle();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordingAdService> ads = std::make_shared<RecordingAdService>();
    AppStores delegate{DataPaths::underDataDirectory(testDataDirectory())};
    AppStores::ScopedCurrent currentDelegate{delegate};
    diag::ScopedCapture log;
    // What the screens ask to hear, instead of the sound.
    std::shared_ptr<speech::testing::RecordingSpeaker> speaker = std::make_shared<speech::testing::RecordingSpeaker>();
    speech::testing::ScopedSpeaker installedSpeaker{speaker};
    std::shared_ptr<ViewController> controller;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIButton> doneButton;
    std::shared_ptr<BannerView> banner;

private:
    std::shared_ptr<AdService> previousAds_;
};

}  // namespace lexivo::testing
