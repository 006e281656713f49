#include "ui/kit/platform/WindowShell.h"
#include "ui/kit/platform/X11ErrorFilter.h"

#include "support/Diagnostics.h"
#include "support/Resources.h"
#include "ui/kit/FirstFrame.h"
#include "ui/kit/NeedsDisplay.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIScreen.h"
#include "ui/kit/UITextField.h"
#include "ui/kit/UIWindow.h"
#include "ui/kit/platform/ScreenCapture.h"
#include "ui/kit/platform/ScreenFit.h"
#include "ui/kit/platform/SdlLibrary.h"
#include "ui/kit/platform/WindowPresenter.h"
#include "ui/kit/render/ImageCache.h"
#include "ui/kit/render/TextMeasurer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace lexivo::platform {
namespace {

// Points one wheel notch scrolls.
constexpr double kWheelStep = 40;

struct SdlDeleter {
    void operator()(SDL_Window* w) const { sdl().SDL_DestroyWindow(w); }
};

// LEXIVO_EXIT_AFTER_FIRST_FRAME=1 ends the program as soon as its first frame is on screen, so
// that a launch can be timed as a whole process (bench/startup.sh).
bool exitAfterFirstFrame() {
    const char* value = std::getenv("LEXIVO_EXIT_AFTER_FIRST_FRAME");
    return value && std::string_view(value) == "1";
}

// Whether there is a display to open a window on. Without one SDL would pick a driver that
// shows nothing and the program would wait for input forever. SDL_VIDEODRIVER overrides this.
bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
#if defined(__APPLE__) || defined(_WIN32) || defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The display a window opens on, in the words of a user who set it up: for the message that
// says it cannot be opened.
std::string namedDisplay() {
    if (auto wayland = environmentValue("WAYLAND_DISPLAY"); !wayland.empty())
        return "the display \"" + wayland + "\" named by WAYLAND_DISPLAY";
    if (auto x11 = environmentValue("DISPLAY"); !x11.empty()) return "the display \"" + x11 + "\" named by DISPLAY";
    return "the display";
}

// SDL tries its video drivers in turn and, when the display's own fails, ends at one that
// shows nothing or at one that complains in its own words (Wayland's about XDG_RUNTIME_DIR).
// Only the drivers of the displays that are named are tried; SDL_VIDEODRIVER still overrides.
void chooseVideoDrivers() {
    if (!environmentValue("SDL_VIDEODRIVER").empty()) return;
    const bool wayland = !environmentValue("WAYLAND_DISPLAY").empty();
    const bool x11 = !environmentValue("DISPLAY").empty();
    const char* drivers = wayland && x11 ? "wayland,x11" : wayland ? "wayland" : x11 ? "x11" : nullptr;
    if (drivers) sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
}

// Pixels per point the display asks for: 2 on a HiDPI screen (about 192 dots per inch), 1 on
// an ordinary one.
double displayScale() {
    float ddpi = 0;
    if (sdl().SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) return 1;
    return std::max(1.0, std::round(ddpi / 96.0));
}

std::optional<Key> toolkitKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SLASH:
        case SDLK_KP_DIVIDE: return Key::Slash;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: return Key::Plus;
        case SDLK_ASTERISK:
        case SDLK_KP_MULTIPLY: return Key::Asterisk;
        default:
            // SDL names a letter key by the lower-case letter the layout puts on it.
            if (key >= SDLK_a && key <= SDLK_z) return letterKey(static_cast<char>(key));
            if (key >= SDLK_0 && key <= SDLK_9) return digitKey(static_cast<char>(key));
            return std::nullopt;
    }
}

class Window {
public:
    Window(UIApplication& application, ScreenGeometry screen)
        : app_(application), screen_(screen), exitAfterFirstFrame_(exitAfterFirstFrame()) {}

    ~Window() {
        RunLoop::main().setWakeHandler({});
        presenter_.reset();
        window_.reset();
        if (sdlLoaded_) sdl().SDL_Quit();
    }

    bool open(std::string& error) {
        if (!displayAvailable()) {
            error = "no display is named (DISPLAY is not set)";
            return false;
        }
        if (!SdlLibrary::load(error)) return false;
        sdlLoaded_ = true;
        sdl().SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as finger events only
        sdl().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        sdl().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // SDL drops a click that comes within 10 ms of the window gaining focus (measured when
        // the events are read, so a busy program drops more); as on the phone, every tap counts.
        sdl().SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        chooseVideoDrivers();
        if (!environmentValue("DISPLAY").empty()) installX11ErrorFilter();
        if (sdl().SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = namedDisplay() + " cannot be opened";
            return false;
        }
        // SDL may still fall back to a driver that shows nothing; a window nobody sees is no window.
        const std::string driver = sdl().SDL_GetCurrentVideoDriver() ? sdl().SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && environmentValue("SDL_VIDEODRIVER").empty()) {
            error = namedDisplay() + " cannot be opened";
            return false;
        }
        // A new window never opens larger than the display's usable area, whatever scale was
        // asked for: the screen is then drawn at the scale that fits.
        const double scale = fitToDisplay(screen_.scale.value_or(displayScale()), !screen_.scale);

        window_.reset(sdl().SDL_CreateWindow("Lexivo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             windowUnits(screen_.width, scale), windowUnits(screen_.height, scale),
                                             SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
        if (!window_) {
            error = std::string("SDL: ") + sdl().SDL_GetError();
            return false;
        }
        // Where the system already multiplies the pixels of a window (a HiDPI desktop), the
        // window is given in its own units and the drawable has the pixels: make the drawable
        // `scale` pixels per point.
        int ww = 0, wh = 0, pw = 0, ph = 0;
        sdl().SDL_GetWindowSize(window_.get(), &ww, &wh);
        sdl().SDL_GetWindowSizeInPixels(window_.get(), &pw, &ph);
        const double native = ww > 0 ? static_cast<double>(pw) / ww : 1;
        if (native > 1.01) {
            sdl().SDL_SetWindowSize(window_.get(), static_cast<int>(std::lround(screen_.width * scale / native)),
                                    static_cast<int>(std::lround(screen_.height * scale / native)));
        }
        presenter_ = WindowPresenter::create(WindowPresenter::choose(native), window_.get(), error);
        if (!presenter_) return false;

        const WindowPresenter::Size drawable = presenter_->drawableSize();
        fit_ = ScreenFit::fit({screen_.width, screen_.height}, drawable.width, drawable.height);
        UIScreen::mainScreen().setBounds({0, 0, screen_.width, screen_.height});
        UIScreen::mainScreen().setScale(fit_.scale);
        capture_ = std::make_unique<ScreenCapture>(fit_);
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
        return true;
    }

    void show() {
        sdl().SDL_ShowWindow(window_.get());
        sdl().SDL_RaiseWindow(window_.get());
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
            followFirstResponder();
            if (resized_) presentResized();
            else if (NeedsDisplay::testAndClear() || !framesShown_) present();
            else if (exposed_) repaint();
            if (framesShown_ == 1 && !iconSet_) afterFirstFrame();
        }
    }

    bool failed() const { return failed_; }

private:
    int windowUnits(double points, double scale) const {
        return std::max(1, static_cast<int>(std::lround(points * scale)));
    }

    // The scale lowered until the window fits the display's usable area: the display's own
    // scale in whole steps (a scale of 1 always stays), an asked one to the largest that fits.
    double fitToDisplay(double scale, bool wholeSteps) const {
        SDL_Rect usable;
        if (sdl().SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return scale;
        const auto fits = [&](double s) { return screen_.width * s <= usable.w && screen_.height * s <= usable.h; };
        if (wholeSteps) {
            while (scale > 1 && !fits(scale)) scale -= 1;
            return scale;
        }
        if (fits(scale)) return scale;
        return std::min({scale, usable.w / screen_.width, usable.h / screen_.height});
    }

    // What the window can do without until the learner sees it.
    void afterFirstFrame() {
        if (exitAfterFirstFrame_) {
            quit_ = true;
            return;
        }
        setIcon();
        FirstFrame::shown();
    }

    void setIcon() {
        iconSet_ = true;
        auto path = resourcePath("lexivo.png");
        if (!path) return;
        render::SurfacePtr image = render::ImageCache::decode(*path);
        if (!image) return;
        // SDL wants the icon's colours as they are, not multiplied by their alpha.
        const int w = cairo_image_surface_get_width(image.get()), h = cairo_image_surface_get_height(image.get());
        const int stride = cairo_image_surface_get_stride(image.get());
        unsigned char* pixels = cairo_image_surface_get_data(image.get());
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < w; ++x) row[x] = unpremultiplied(row[x]);
        }
        if (SDL_Surface* icon =
                sdl().SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, stride, SDL_PIXELFORMAT_ARGB8888)) {
            sdl().SDL_SetWindowIcon(window_.get(), icon);
            sdl().SDL_FreeSurface(icon);
        }
    }

    static std::uint32_t unpremultiplied(std::uint32_t argb) {
        const std::uint32_t a = argb >> 24;
        if (a == 0 || a == 255) return argb;
        auto channel = [&](int shift) {
            return std::min<std::uint32_t>(255, (((argb >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
        };
        return (a << 24) | channel(16) | channel(8) | channel(0);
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

    // A place in window units (where the mouse is) as a point of the screen. The drawable may
    // have more pixels than the window units (a desktop that scales windows itself).
    CGPoint toPoints(double windowX, double windowY) const {
        int ww = 1, wh = 1;
        sdl().SDL_GetWindowSize(window_.get(), &ww, &wh);
        const WindowPresenter::Size drawable = presenter_->drawableSize();
        return fit_.toPoint(windowX * drawable.width / std::max(1, ww), windowY * drawable.height / std::max(1, wh));
    }

    // A finger's place is given from 0 to 1 across the window.
    CGPoint fingerPoint(const SDL_TouchFingerEvent& finger) const {
        const WindowPresenter::Size drawable = presenter_->drawableSize();
        return fit_.toPoint(finger.x * drawable.width, finger.y * drawable.height);
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !finger_) {
                    const CGPoint point = toPoints(event.button.x, event.button.y);
                    if (!fit_.onScreen(point)) break;  // the margin around the screen is no control
                    mouseDown_ = true;
                    app_.touchBegan(point);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
                    app_.touchMoved(toPoints(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    app_.touchEnded(toPoints(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEWHEEL: {
                if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
                int mx = 0, my = 0;
                sdl().SDL_GetMouseState(&mx, &my);
                const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                const CGPoint point = toPoints(mx, my);
                if (!fit_.onScreen(point)) break;
                // A wheel turned away from the user (positive y) goes back towards the top.
                app_.scroll(point, flip * event.wheel.preciseX * kWheelStep, -flip * event.wheel.preciseY * kWheelStep);
                break;
            }
            case SDL_FINGERDOWN:
                if (!finger_ && !mouseDown_) {
                    const CGPoint point = fingerPoint(event.tfinger);
                    if (!fit_.onScreen(point)) break;
                    finger_ = event.tfinger.fingerId;
                    app_.touchBegan(point);
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ == event.tfinger.fingerId) app_.touchMoved(fingerPoint(event.tfinger));
                break;
            case SDL_FINGERUP:
                if (finger_ == event.tfinger.fingerId) {
                    finger_.reset();
                    app_.touchEnded(fingerPoint(event.tfinger));
                }
                break;
            case SDL_TEXTINPUT: app_.textInput(event.text.text); break;
            case SDL_KEYDOWN: handleKey(event.key); break;
            default: break;  // the wake event only needs to end the wait
        }
    }

    void handleKey(const SDL_KeyboardEvent& key) {
        const bool command = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        if (command && key.keysym.sym == SDLK_v) {
            if (char* text = sdl().SDL_GetClipboardText()) {
                if (*text) app_.paste(text);
                sdl().SDL_free(text);
            }
            return;
        }
        // Ctrl+Q quits and Ctrl+W closes the window, which is the program: both end it as the
        // window's close button does.
        if (command && (key.keysym.sym == SDLK_q || key.keysym.sym == SDLK_w)) {
            quit_ = true;
            return;
        }
        if (command && key.keysym.sym == SDLK_z) {
            app_.keyPress(Key::Undo);
            return;
        }
        if (command) return;  // other shortcuts are not ours
        // SDL names a key by what it types unshifted: Shift+8 types the asterisk on the US
        // layout (other layouts have a key of its own, or the keypad's).
        if (key.keysym.sym == SDLK_8 && (key.keysym.mod & KMOD_SHIFT) != 0) {
            app_.keyPress(Key::Asterisk);
            return;
        }
        if (auto k = toolkitKey(key.keysym.sym)) app_.keyPress(*k);
    }

    void handleWindowEvent(const SDL_WindowEvent& window) {
        switch (window.event) {
            case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (mouseDown_ || finger_) app_.touchCancelled();
                mouseDown_ = false;
                finger_.reset();
                app_.resignActive();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: app_.becomeActive(); break;
            case SDL_WINDOWEVENT_MINIMIZED:
                app_.resignActive();
                app_.enterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                app_.enterForeground();
                app_.becomeActive();
                exposed_ = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: refit(); break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN: exposed_ = true; break;
            default: break;
        }
    }

    // SDL text input (and with it the on-screen keyboard and the input method) runs only
    // while something takes typed text: a text field being edited, or the panel on top.
    void followFirstResponder() {
        const bool editing = app_.wantsTextInput();
        if (editing == textInput_) return;
        textInput_ = editing;
        if (editing) sdl().SDL_StartTextInput();
        else sdl().SDL_StopTextInput();
    }

    void present() {
        const bool uncovered = std::exchange(exposed_, false);
        const std::vector<PixelRect> changed = capture_->drawChanges(app_);
        // A window uncovered meanwhile shows the whole picture again, not only what changed.
        std::string error;
        const bool shown = uncovered ? presenter_->repaint(capture_->canvas(), error)
                                     : presenter_->present(capture_->canvas(), changed, error);
        if (shown) {
            ++framesShown_;
        } else {
            fail(error);
        }
    }

    // The window changed size: the screen is placed anew in the drawable at once, so that the
    // input that follows maps through the new place; the drawing waits for the loop.
    void refit() {
        const WindowPresenter::Size drawable = presenter_->drawableSize();
        if (drawable.width < 1 || drawable.height < 1) return;  // minimised; nothing to draw on
        if (drawable.width == fit_.pixelWidth && drawable.height == fit_.pixelHeight) return;
        try {
            checkPictureSize({static_cast<double>(drawable.width), static_cast<double>(drawable.height), 1}, 1);
        } catch (const ScreenOptionError&) {
            diag::systemLog("the window is too large to draw (" + std::to_string(drawable.width) + " x " +
                            std::to_string(drawable.height) + " pixels); the last picture stays");
            return;
        }
        const ScreenFit fit = ScreenFit::fit({screen_.width, screen_.height}, drawable.width, drawable.height);
        capture_->refit(fit);
        if (fit.scale != fit_.scale) {
            UIScreen::mainScreen().setScale(fit.scale);
            if (UIWindow* window = app_.window()) window->screenScaleDidChange();
        }
        fit_ = fit;
        resized_ = true;
    }

    // After a resize the whole frame is drawn at the new size and sent whole: the window
    // surface is a new one, which holds nothing of ours (though it may lie where the old one did).
    void presentResized() {
        resized_ = false;
        exposed_ = false;
        NeedsDisplay::testAndClear();
        std::string error;
        if (presenter_->repaint(capture_->draw(app_), error)) {
            ++framesShown_;
        } else {
            fail(error);
        }
    }

    // The window was uncovered, shown again or moved: the picture has not changed, it only
    // has to be on screen again.
    void repaint() {
        exposed_ = false;
        std::string error;
        if (!presenter_->repaint(capture_->canvas(), error)) fail(error);
    }

    // A window that cannot show its picture is of no use; say why and end.
    void fail(const std::string& error) {
        diag::error("cannot show the window: " + error);
        failed_ = true;
        quit_ = true;
    }

    UIApplication& app_;
    ScreenGeometry screen_;
    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    std::unique_ptr<WindowPresenter> presenter_;
    std::unique_ptr<ScreenCapture> capture_;
    ScreenFit fit_;
    Uint32 wakeEvent_ = 0;
    bool sdlLoaded_ = false;
    bool quit_ = false;
    bool failed_ = false;
    bool exposed_ = true;
    bool resized_ = false;
    bool exitAfterFirstFrame_;
    bool iconSet_ = false;
    unsigned long framesShown_ = 0;
    bool mouseDown_ = false;
    bool textInput_ = false;
    std::optional<SDL_FingerID> finger_;
};

}  // namespace

WindowShell::WindowShell(ScreenGeometry screen) : screen_(screen) {}

int WindowShell::run(UIApplication& application) {
    Window window(application, screen_);
    std::string error;
    if (!window.open(error)) {
        diag::error("cannot open a window: " + error + "; --screenshot FILE.png draws the screen without a display");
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
    return window.failed() ? 1 : 0;
}

}  // namespace lexivo::platform
