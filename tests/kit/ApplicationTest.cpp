// Start-up through UIApplicationMain: the delegate made by class name, the shell that runs
// the application, the launch handler, and the life-cycle events in order.

#include "KitFixture.h"

#include "ui/kit/ClassRegistry.h"
#include "ui/kit/FirstFrame.h"
#include "ui/kit/Shell.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UIScreen.h"

#include <algorithm>

#include <string>
#include <vector>

namespace lexivo::testing {
namespace {

// Launches an application and steps it through its life cycle while the delegate, a view
// controller and the launch handler append strings to one shared list, so calls made on different
// objects can be compared as a single sequence. The scripted shell stands in for the platform
// loop: UIApplicationMain hands it the application, and its return value comes back as the exit
// code. The fixture empties the list before each test and afterwards resets the launch handler,
// the shell and the screen bounds, which are process-wide. The first-frame test at the end uses
// neither the fixture nor the list.
std::vector<std::string> events;

class RecordingDelegate : public UIApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(UIApplication& app, const LaunchOptions&) override {
        // The window and the shared application are sampled during the call, so the string shows
        // that both were already in place when the delegate heard of the launch.
        events.push_back(std::string("didFinishLaunching window=") + (window ? "yes" : "no") +
                         " shared=" + (UIApplication::sharedApplication() == &app ? "yes" : "no"));
        return true;
    }
    void applicationWillResignActive(UIApplication&) override { events.push_back("willResignActive"); }
    void applicationDidEnterBackground(UIApplication&) override { events.push_back("didEnterBackground"); }
    void applicationWillEnterForeground(UIApplication&) override { events.push_back("willEnterForeground"); }
    void applicationDidBecomeActive(UIApplication&) override { events.push_back("didBecomeActive"); }
    void applicationWillTerminate(UIApplication&) override { events.push_back("willTerminate"); }
};

class Screen : public UIViewController {
public:
    void viewDidLoad() override {
        // The frame is read while the view loads, so the entry also shows which size the view had
        // by then. The casts to int keep the text at 320x568, without decimals.
        const CGRect f = view()->frame();
        events.push_back("viewDidLoad " + std::to_string(static_cast<int>(f.width)) + "x" +
                         std::to_string(static_cast<int>(f.height)));
    }
};

// A shell that launches, goes to the background and back, and ends.
class ScriptedShell : public Shell {
public:
    int run(UIApplication& app) override {
        // Has to come before finishLaunching: the root view is loaded during launch and is
        // expected to report 320x568.
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 320, 568));
        app.finishLaunching();
        // Called while the application is active, this one step accounts for two entries,
        // willResignActive and then didEnterBackground.
        app.enterBackground();
        app.enterForeground();
        app.becomeActive();
        app.becomeActive();  // no change, no event
        app.terminate();
        // Differs from the 1 that a failed start returns, so the test can tell that the shell's
        // own result was passed through.
        return 7;
    }
};

class ApplicationTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        events.clear();
        ClassRegistry::registerClass<UIApplicationDelegate, RecordingDelegate>("RecordingDelegate");
    }
    void TearDown() override {
        // The handler and the shell are installed globally and would otherwise carry over into the
        // next test.
        UIApplication::setLaunchHandler(nullptr);
        Shell::install(nullptr);
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 667));
        KitFixture::TearDown();
    }
};

TEST_F(ApplicationTest, MainMakesTheDelegateByNameAndRunsTheShell) {
    Shell::install(std::make_unique<ScriptedShell>());
    UIApplication::setLaunchHandler([](UIApplication&, UIWindow& launched) {
        events.push_back("launch handler");
        // Setting the root controller loads its view, which is why viewDidLoad follows the launch
        // handler's entry and precedes didBecomeActive.
        launched.setRootViewController(create<Screen>());
    });
    char name[] = "lexivo";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(UIApplicationMain(1, argv, std::nullopt, "RecordingDelegate"), 7);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "didFinishLaunching window=yes shared=yes",
                          "launch handler",
                          "viewDidLoad 320x568",
                          "didBecomeActive",
                          "willResignActive",
                          "didEnterBackground",
                          "willEnterForeground",
                          "didBecomeActive",
                          "willTerminate",
                      }));
    EXPECT_EQ(UIApplication::sharedApplication(), nullptr) << "gone once main returns";
}

TEST_F(ApplicationTest, UnknownClassesAndAMissingShellAreReportedNotCrashed) {
    char name[] = "lexivo";
    char* argv[] = {name, nullptr};
    // With a working shell in place, only the unknown class name can make the next two starts
    // fail. The third start reverses this, with a known delegate and no shell.
    Shell::install(std::make_unique<ScriptedShell>());
    EXPECT_EQ(UIApplicationMain(1, argv, std::nullopt, "NoSuchDelegate"), 1);
    EXPECT_EQ(UIApplicationMain(1, argv, std::string("NoSuchApplication"), "RecordingDelegate"), 1);
    Shell::install(nullptr);
    EXPECT_EQ(UIApplicationMain(1, argv, std::nullopt, "RecordingDelegate"), 1);
    // None of the three failed starts got as far as telling a delegate about the launch.
    EXPECT_TRUE(events.empty());
}

TEST_F(ApplicationTest, InputReachesTheWindowOfTheApplication) {
    // Built directly, with no shell or class registry, so the test itself must set the delegate
    // and call finishLaunching.
    UIApplication app;
    app.setDelegate(std::make_shared<RecordingDelegate>());
    UIApplication::setLaunchHandler(
        [](UIApplication&, UIWindow& launched) { launched.setRootViewController(create<Screen>()); });
    app.finishLaunching();
    ASSERT_TRUE(app.window());
    EXPECT_EQ(app.delegate()->window.get(), app.window());
    int taps = 0;
    auto button = create<UIButton>(CGRectMake(10, 10, 50, 50));
    button->addAction([&taps](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
    app.window()->rootViewController()->view()->addSubview(button);
    // The button spans 10 to 60 on both axes, so a touch that begins and ends at (20, 20) counts
    // as one tap inside it.
    app.touchBegan({20, 20});
    app.touchEnded({20, 20});
    EXPECT_EQ(taps, 1);
    app.terminate();
    // The second call must add no event, hence the count of exactly one.
    app.terminate();
    EXPECT_EQ(std::count(events.begin(), events.end(), "willTerminate"), 1);
}

}  // namespace
}  // namespace lexivo::testing

namespace lexivo {
namespace {

// Work held for the first frame runs when the frame is shown, in the order it was asked for;
// work asked for then, or when nothing is held (screenshots, tests), runs at once.
TEST(FirstFrameTest, HeldWorkRunsOnceTheFirstFrameIsShownInOrder) {
    std::vector<std::string> ran;
    FirstFrame::afterwards([&] { ran.push_back("not held"); });
    EXPECT_EQ(ran, std::vector<std::string>{"not held"});

    FirstFrame::hold();
    EXPECT_TRUE(FirstFrame::holding());
    FirstFrame::afterwards([&] { ran.push_back("service"); });
    FirstFrame::afterwards([&] {
        // The name is pushed before the nested request is made, so the nested entry comes after it
        // in the expected order.
        ran.push_back("banner");
        FirstFrame::afterwards([&] { ran.push_back("asked by the banner"); });
    });
    // Only the entry from before the hold is there; the two held blocks have not run yet.
    EXPECT_EQ(ran.size(), 1u);
    FirstFrame::shown();
    EXPECT_FALSE(FirstFrame::holding());
    EXPECT_EQ(ran, (std::vector<std::string>{"not held", "service", "banner", "asked by the banner"}));
    FirstFrame::shown();  // a second frame runs nothing again
    EXPECT_EQ(ran.size(), 4u);
}

}  // namespace
}  // namespace lexivo
