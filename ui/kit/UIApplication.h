#pragma once
// The running application: owns the delegate and the window, tells the delegate of the
// life-cycle events, and is where the shell hands in input.
//
// Start-up through UIApplicationMain:
//   1. main() registers the delegate class (ClassRegistry), installs a Shell and, for the
//      first screen, a launch handler (UIApplication::setLaunchHandler).
//   2. UIApplicationMain creates the application (or the registered principal class) and the
//      delegate by name and runs the shell.
//   3. The shell sets UIScreen's size and calls finishLaunching(): the window is created and
//      given to the delegate, the delegate's applicationDidFinishLaunchingWithOptions runs,
//      then the launch handler (which gives the window its root view controller, whose view
//      loads), the window is made key, and applicationDidBecomeActive runs.
//   4. At the end the shell calls terminate(): applicationWillTerminate runs once.

#include "ui/kit/CGGeometry.h"
#include "ui/kit/Key.h"
#include "ui/kit/UIApplicationDelegate.h"
#include "ui/kit/UIWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lexivo {

class UIApplication {
public:
    // Gives the window its first screen; runs after the delegate's launch hook.
    using LaunchHandler = std::function<void(UIApplication&, UIWindow&)>;

    enum class State { NotLaunched, Active, Inactive, Background, Terminated };

    UIApplication();
    virtual ~UIApplication();
    UIApplication(const UIApplication&) = delete;
    UIApplication& operator=(const UIApplication&) = delete;

    // The running application (nullptr before one was made and after it ended).
    static UIApplication* sharedApplication();

    UIApplicationDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    // The key window (nullptr before launch).
    UIWindow* window() const { return window_.get(); }
    State applicationState() const { return state_; }

    static void setLaunchHandler(LaunchHandler handler);

    // Life cycle, called by the shell. Each event reaches the delegate only when it changes
    // the state (a second terminate does nothing; terminating before launch tells nobody).
    void finishLaunching(const LaunchOptions& options = {});
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();

    // Input, forwarded to the window (see UIWindow).
    void touchBegan(CGPoint point);
    void touchMoved(CGPoint point);
    void touchEnded(CGPoint point);
    void touchCancelled();
    void keyPress(Key key);
    void textInput(std::string_view utf8);
    void paste(std::string_view utf8);
    void scroll(CGPoint point, double dx, double dy);
    // Whether typed text is wanted now (see UIWindow::wantsTextInput).
    bool wantsTextInput() const;

private:
    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::shared_ptr<UIWindow> window_;
    State state_ = State::NotLaunched;
};

// Creates the application (the principal class when named, registered under
// UIApplication) and the delegate from its registered class name, then runs the installed
// shell. An unknown class name or a missing shell is reported in one line and gives 1.
int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                      const std::string& delegateClassName);

}  // namespace lexivo
