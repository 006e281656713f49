/*
 * Carries the application through its states, tells the delegate of the changes, and passes input
 * on to the window. Each transition checks the current state first, so a repeated or out-of-order
 * call does nothing. UIApplicationMain() builds the application and its delegate by class name,
 * lets the installed shell drive them, and then terminates the application and empties the run
 * loop.
 */
#include "ui/kit/UIApplication.h"

#include "support/Diagnostics.h"
#include "ui/kit/RunLoop.h"

#include "ui/kit/ClassRegistry.h"
#include "ui/kit/Shell.h"
#include "ui/kit/UIScreen.h"

namespace lexivo {

namespace {

UIApplication*& shared() {
    static UIApplication* application = nullptr;
    return application;
}

UIApplication::LaunchHandler& launchHandler() {
    static UIApplication::LaunchHandler handler;
    return handler;
}

}  // namespace

UIApplication::UIApplication() { shared() = this; }

UIApplication::~UIApplication() {
    // An older application that is destroyed late must not clear the pointer to a newer one.
    if (shared() == this) shared() = nullptr;
}

UIApplication* UIApplication::sharedApplication() { return shared(); }

void UIApplication::setLaunchHandler(LaunchHandler handler) { launchHandler() = std::move(handler); }

void UIApplication::finishLaunching(const LaunchOptions& options) {
    // Launching happens once; a second call would otherwise replace the window.
    if (state_ != State::NotLaunched) return;
    state_ = State::Inactive;
    window_ = create<UIWindow>(UIScreen::mainScreen().bounds());
    if (delegate_) {
        // The delegate gets the window before its callback, so it can fill it there. The launch
        // handler follows, and the window is shown after both.
        delegate_->window = window_;
        delegate_->applicationDidFinishLaunchingWithOptions(*this, options);
    }
    if (launchHandler()) launchHandler()(*this, *window_);
    window_->makeKeyAndVisible();
    becomeActive();
}

void UIApplication::resignActive() {
    if (state_ != State::Active) return;
    state_ = State::Inactive;
    if (delegate_) delegate_->applicationWillResignActive(*this);
}

void UIApplication::enterBackground() {
    // An active application passes through Inactive first, so the delegate hears
    // applicationWillResignActive before applicationDidEnterBackground. If it was already
    // inactive, this call does nothing.
    resignActive();
    if (state_ != State::Inactive) return;
    state_ = State::Background;
    if (delegate_) delegate_->applicationDidEnterBackground(*this);
}

void UIApplication::enterForeground() {
    if (state_ != State::Background) return;
    // Returning from the background stops at Inactive; becomeActive() must follow, and it has no
    // effect while the state is still Background.
    state_ = State::Inactive;
    if (delegate_) delegate_->applicationWillEnterForeground(*this);
}

void UIApplication::becomeActive() {
    if (state_ != State::Inactive) return;
    state_ = State::Active;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

void UIApplication::terminate() {
    if (state_ == State::Terminated) return;
    const bool launched = state_ != State::NotLaunched;
    // Set before the delegate is told, so a terminate() call from within the callback returns at
    // once. An application that never launched ends without that callback.
    state_ = State::Terminated;
    if (!launched) return;
    if (delegate_) delegate_->applicationWillTerminate(*this);
}

void UIApplication::touchBegan(CGPoint point) {
    // There is no window before finishLaunching(), so input arriving earlier is dropped, here and
    // in the forwarding methods below.
    if (window_) window_->touchBegan(point);
}
void UIApplication::touchMoved(CGPoint point) {
    if (window_) window_->touchMoved(point);
}
void UIApplication::touchEnded(CGPoint point) {
    if (window_) window_->touchEnded(point);
}
void UIApplication::touchCancelled() {
    if (window_) window_->touchCancelled();
}
void UIApplication::keyPress(Key key) {
    if (window_) window_->keyPress(key);
}
void UIApplication::textInput(std::string_view utf8) {
    if (window_) window_->textInput(utf8);
}
void UIApplication::paste(std::string_view utf8) {
    if (window_) window_->paste(utf8);
}
void UIApplication::scroll(CGPoint point, double dx, double dy) {
    if (window_) window_->scroll(point, dx, dy);
}
bool UIApplication::wantsTextInput() const { return window_ && window_->wantsTextInput(); }

int UIApplicationMain(int, char**, const std::optional<std::string>& principalClassName,
                      const std::string& delegateClassName) {
    std::shared_ptr<UIApplication> application;
    if (principalClassName) {
        application = ClassRegistry::make<UIApplication>(*principalClassName);
        if (!application) {
            diag::error("unknown application class \"" + *principalClassName + "\"");
            return 1;
        }
    } else {
        application = std::make_shared<UIApplication>();
    }
    auto delegate = ClassRegistry::make<UIApplicationDelegate>(delegateClassName);
    if (!delegate) {
        diag::error("unknown application delegate class \"" + delegateClassName + "\"");
        return 1;
    }
    application->setDelegate(std::move(delegate));
    // Ownership moves to this function, so the shell is destroyed on return, ahead of this
    // function's hold on the application.
    auto shell = Shell::take();
    if (!shell) {
        diag::error("no shell to run the application in");
        return 1;
    }
    const int status = shell->run(*application);
    // Does nothing if the shell has already terminated the application; otherwise the delegate
    // gets its last callback while the run loop's work is still in place.
    application->terminate();
    // Timers still scheduled hold their targets (a game's clock holds its panel); stop them so
    // that the view tree goes with the application instead of outliving it.
    RunLoop::main().reset();
    return status;
}

}  // namespace lexivo
