#include "ui/platform/WindowShell.h"

#include "support/Diagnostics.h"
#include "ui/kit/FirstFrame.h"
#include "ui/kit/NeedsDisplay.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/ServiceShutdown.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIScreen.h"
#include "ui/kit/UIWindow.h"
#include "ui/platform/ScreenCapture.h"
#include "ui/platform/ScreenFit.h"
#include "ui/platform/SdlLibrary.h"
#include "ui/platform/WindowInput.h"
#include "ui/platform/WindowOpening.h"
#include "ui/platform/WindowPresenter.h"
#include "ui/render/ImageCache.h"
#include "ui/render/TextMeasurer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace lexivo::platform {
namespace {

// LEXIVO_EXIT_AFTER_FIRST_FRAME=1 ends the program as soon as its first frame is on screen, so
// that a launch can be timed as a whole process (bench/startup.sh).
bool exitAfterFirstFrame() {
    const char* value = std::getenv("LEXIVO_EXIT_AFTER_FIRST_FRAME");
    return value && std::string_view(value) == "1";
}

// SDL from its start to its end. The end is owned here and nowhere else: the services that
// registered a stop (the speech worker, which plays through SDL's audio; the progress writer)
// are stopped first, then the window goes, then SDL.
class SdlSession {
public:
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() { end(); }

    Expected<> start() { return WindowOpening::startVideo(started_); }

    // Runs once; `closeWindow` lets the window go between the services and SDL.
    void end(const std::function<void()>& closeWindow = {}) {
        if (ended_) return;
        ended_ = true;
        ServiceShutdown::run();
        if (closeWindow) closeWindow();
        if (started_) sdl().SDL_Quit();
    }

private:
    bool started_ = false;
    bool ended_ = false;
};

// The frame loop: input handed to the application, the run loop's due work, a frame drawn when
// the view model asked for one, and sleep in SDL until the next input or deadline.
class Window {
public:
    Window(UIApplication& application, ScreenGeometry screen)
        : app_(application), screen_(screen), exitAfterFirstFrame_(exitAfterFirstFrame()) {}

    ~Window() { close(); }

    Expected<> open() {
        if (auto started = sdl_.start(); !started) return started;
        auto opened = WindowOpening::open(screen_);
        if (!opened) return tl::unexpected(std::move(opened).error());
        opened_ = std::move(*opened);
        input_.emplace(app_, opened_.window.get(), *opened_.presenter, opened_.fit);
        UIScreen::mainScreen().setBounds({0, 0, screen_.width, screen_.height});
        UIScreen::mainScreen().setScale(opened_.fit.scale);
        capture_ = std::make_unique<ScreenCapture>(opened_.fit);
        wakeEvent_ = sdl().SDL_RegisterEvents(1);
        // Only work posted from another thread needs to wake the loop: the main thread looks
        // for posted work before it waits. SDL wakes a waiting loop by sending an X event to
        // the window over a second connection, which can reach the server after the window
        // is gone (an X error that ends the program) if sent as the window closes.
        RunLoop::main().setWakeHandler([type = wakeEvent_, loopThread = std::this_thread::get_id()] {
            if (std::this_thread::get_id() == loopThread) return;
            SDL_Event event{};
            event.type = type;
            sdl().SDL_PushEvent(&event);  // safe from any thread
        });
        sdl().SDL_StopTextInput();  // SDL starts with text input on; it runs only while editing
        return {};
    }

    void show() {
        sdl().SDL_ShowWindow(opened_.window.get());
        sdl().SDL_RaiseWindow(opened_.window.get());
    }

    // The event loop; returns when the window is closed.
    void run() {
        RunLoop& loop = RunLoop::main();
        while (!quit_) {
            SDL_Event event;
            if (waitForEvent(event)) {
                handle(event);
                while (!quit_ && sdl().SDL_PollEvent(&event)) handle(event);
            }
            if (quit_) break;
            loop.runDue();
            input_->followFirstResponder();
            if (resized_) presentResized();
            else if (NeedsDisplay::testAndClear() || !framesShown_) present();
            else if (exposed_) repaint();
            if (framesShown_ == 1 && !iconSet_) afterFirstFrame();
        }
    }

    // The end of the window: the services stopped, the window closed, SDL ended; once.
    void close() {
        sdl_.end([this] {
            RunLoop::main().setWakeHandler({});
            input_.reset();
            opened_.presenter.reset();
            opened_.window.reset();
        });
    }

    bool failed() const { return failed_; }

private:
    // What the window can do without until the learner sees it.
    void afterFirstFrame() {
        if (exitAfterFirstFrame_) {
            quit_ = true;
            return;
        }
        iconSet_ = true;
        WindowOpening::setIcon(opened_.window.get());
        FirstFrame::shown();
    }

    // Sleeps until input arrives or the run loop has work due; false when it timed out.
    bool waitForEvent(SDL_Event& event) {
        RunLoop& loop = RunLoop::main();
        if (exposed_ || resized_ || NeedsDisplay::isSet()) return sdl().SDL_PollEvent(&event) == 1;
        const auto deadline = loop.nextDeadline();
        if (!deadline) return sdl().SDL_WaitEvent(&event) == 1;
        const double wait = std::ceil((*deadline - loop.now()) * 1000);
        if (wait <= 0) return sdl().SDL_PollEvent(&event) == 1;
        return sdl().SDL_WaitEventTimeout(&event, static_cast<int>(std::min<double>(wait, INT_MAX))) == 1;
    }

    void handle(const SDL_Event& event) {
        switch (input_->handle(event)) {
            case WindowInput::Outcome::Quit: quit_ = true; break;
            case WindowInput::Outcome::Exposed: exposed_ = true; break;
            case WindowInput::Outcome::SizeChanged: refit(); break;
            case WindowInput::Outcome::None: break;
        }
    }

    void present() {
        const bool uncovered = std::exchange(exposed_, false);
        const std::vector<PixelRect> changed = capture_->drawChanges(app_);
        // A window uncovered meanwhile shows the whole picture again, not only what changed.
        const Expected<> shown = uncovered ? opened_.presenter->repaint(capture_->canvas())
                                           : opened_.presenter->present(capture_->canvas(), changed);
        if (shown) {
            ++framesShown_;
        } else {
            fail(shown.error().message);
        }
    }

    // The window changed size: the screen is placed anew in the drawable at once, so that the
    // input that follows maps through the new place; the drawing waits for the loop.
    void refit() {
        const WindowPresenter::Size drawable = opened_.presenter->drawableSize();
        if (drawable.width < 1 || drawable.height < 1) return;  // minimised; nothing to draw on
        if (drawable.width == opened_.fit.pixelWidth && drawable.height == opened_.fit.pixelHeight) return;
        try {
            checkPictureSize({static_cast<double>(drawable.width), static_cast<double>(drawable.height), 1}, 1);
        } catch (const ScreenOptionError&) {
            diag::systemLog("the window is too large to draw (" + std::to_string(drawable.width) + " x " +
                            std::to_string(drawable.height) + " pixels); the last picture stays");
            return;
        }
        const ScreenFit fit = ScreenFit::fit({screen_.width, screen_.height}, drawable.width, drawable.height);
        capture_->refit(fit);
        if (fit.scale != opened_.fit.scale) {
            UIScreen::mainScreen().setScale(fit.scale);
            if (UIWindow* window = app_.window()) window->screenScaleDidChange();
        }
        opened_.fit = fit;
        resized_ = true;
    }

    // After a resize the whole frame is drawn at the new size and sent whole: the window
    // surface is a new one, which holds nothing of ours (though it may lie where the old one did).
    void presentResized() {
        resized_ = false;
        exposed_ = false;
        NeedsDisplay::testAndClear();
        if (const Expected<> shown = opened_.presenter->repaint(capture_->draw(app_))) {
            ++framesShown_;
        } else {
            fail(shown.error().message);
        }
    }

    // The window was uncovered, shown again or moved: the picture has not changed, it only
    // has to be on screen again.
    void repaint() {
        exposed_ = false;
        if (const Expected<> shown = opened_.presenter->repaint(capture_->canvas()); !shown)
            fail(shown.error().message);
    }

    // A window that cannot show its picture is of no use; say why and end.
    void fail(const std::string& error) {
        diag::error("cannot show the window: " + error);
        failed_ = true;
        quit_ = true;
    }

    UIApplication& app_;
    ScreenGeometry screen_;
    SdlSession sdl_;
    OpenWindow opened_;
    std::optional<WindowInput> input_;
    std::unique_ptr<ScreenCapture> capture_;
    Uint32 wakeEvent_ = 0;
    bool quit_ = false;
    bool failed_ = false;
    bool exposed_ = true;
    bool resized_ = false;
    bool exitAfterFirstFrame_;
    bool iconSet_ = false;
    unsigned long framesShown_ = 0;
};

}  // namespace

WindowShell::WindowShell(ScreenGeometry screen) : screen_(screen) {}

int WindowShell::run(UIApplication& application) {
    Window window(application, screen_);
    if (const Expected<> opened = window.open(); !opened) {
        diag::error("cannot open a window: " + opened.error().message +
                    "; --screenshot FILE.png draws the screen without a display");
        return 1;
    }
    render::ImageCache::installSizeProvider();
    render::TextMeasurer::install();
    // What the first frame does not need waits until it is on screen.
    FirstFrame::hold();
    application.finishLaunching();
    RunLoop::main().runDue();
    window.show();
    window.run();
    application.terminate();
    RunLoop::main().runDue();
    window.close();
    return window.failed() ? 1 : 0;
}

}  // namespace lexivo::platform
