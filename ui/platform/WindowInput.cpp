#include "ui/platform/WindowInput.h"

#include <algorithm>

#include "ui/platform/SdlLibrary.h"

namespace lexivo::platform {
namespace {

// Points one wheel notch scrolls.
constexpr double kWheelStep = 40;

}  // namespace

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

WindowInput::Outcome WindowInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return Outcome::Quit;
        case SDL_WINDOWEVENT: return windowEvent(event.window);
        case SDL_MOUSEBUTTONDOWN: mouseDown(event.button); break;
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
        case SDL_MOUSEWHEEL: wheel(event.wheel); break;
        case SDL_FINGERDOWN: fingerDown(event.tfinger); break;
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
        case SDL_KEYDOWN: return key(event.key);
        default: break;  // the wake event only needs to end the wait
    }
    return Outcome::None;
}

// A place in window units (where the mouse is) as a point of the screen. The drawable may
// have more pixels than the window units (a desktop that scales windows itself).
CGPoint WindowInput::toPoints(double windowX, double windowY) const {
    int ww = 1, wh = 1;
    sdl().SDL_GetWindowSize(window_, &ww, &wh);
    const WindowPresenter::Size drawable = presenter_.drawableSize();
    return fit_.toPoint(windowX * drawable.width / std::max(1, ww), windowY * drawable.height / std::max(1, wh));
}

// A finger's place is given from 0 to 1 across the window.
CGPoint WindowInput::fingerPoint(const SDL_TouchFingerEvent& finger) const {
    const WindowPresenter::Size drawable = presenter_.drawableSize();
    return fit_.toPoint(finger.x * drawable.width, finger.y * drawable.height);
}

void WindowInput::mouseDown(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID || finger_) return;
    const CGPoint point = toPoints(button.x, button.y);
    if (!fit_.onScreen(point)) return;  // the margin around the screen is no control
    mouseDown_ = true;
    app_.touchBegan(point);
}

void WindowInput::wheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID) return;
    int mx = 0, my = 0;
    sdl().SDL_GetMouseState(&mx, &my);
    const double flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    const CGPoint point = toPoints(mx, my);
    if (!fit_.onScreen(point)) return;
    // A wheel turned away from the user (positive y) goes back towards the top.
    app_.scroll(point, flip * wheel.preciseX * kWheelStep, -flip * wheel.preciseY * kWheelStep);
}

void WindowInput::fingerDown(const SDL_TouchFingerEvent& finger) {
    if (finger_ || mouseDown_) return;
    const CGPoint point = fingerPoint(finger);
    if (!fit_.onScreen(point)) return;
    finger_ = finger.fingerId;
    app_.touchBegan(point);
}

WindowInput::Outcome WindowInput::key(const SDL_KeyboardEvent& key) {
    const bool command = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    if (command && key.keysym.sym == SDLK_v) {
        if (char* text = sdl().SDL_GetClipboardText()) {
            if (*text) app_.paste(text);
            sdl().SDL_free(text);
        }
        return Outcome::None;
    }
    // Ctrl+Q quits and Ctrl+W closes the window, which is the program: both end it as the
    // window's close button does.
    if (command && (key.keysym.sym == SDLK_q || key.keysym.sym == SDLK_w)) return Outcome::Quit;
    if (command && key.keysym.sym == SDLK_z) {
        app_.keyPress(Key::Undo);
        return Outcome::None;
    }
    if (command) return Outcome::None;  // other shortcuts are not ours
    // SDL names a key by what it types unshifted: Shift+8 types the asterisk on the US
    // layout (other layouts have a key of its own, or the keypad's).
    if (key.keysym.sym == SDLK_8 && (key.keysym.mod & KMOD_SHIFT) != 0) {
        app_.keyPress(Key::Asterisk);
        return Outcome::None;
    }
    if (auto k = toolkitKey(key.keysym.sym)) app_.keyPress(*k);
    return Outcome::None;
}

WindowInput::Outcome WindowInput::windowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Outcome::Quit;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_ || finger_) app_.touchCancelled();
            mouseDown_ = false;
            finger_.reset();
            app_.resignActive();
            return Outcome::None;
        case SDL_WINDOWEVENT_FOCUS_GAINED: app_.becomeActive(); return Outcome::None;
        case SDL_WINDOWEVENT_MINIMIZED:
            app_.resignActive();
            app_.enterBackground();
            return Outcome::None;
        case SDL_WINDOWEVENT_RESTORED:
            app_.enterForeground();
            app_.becomeActive();
            return Outcome::Exposed;
        case SDL_WINDOWEVENT_SIZE_CHANGED: return Outcome::SizeChanged;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: return Outcome::Exposed;
        default: return Outcome::None;
    }
}

// SDL text input (and with it the on-screen keyboard and the input method) runs only
// while something takes typed text: a text field being edited, or the panel on top.
void WindowInput::followFirstResponder() {
    const bool editing = app_.wantsTextInput();
    if (editing == textInput_) return;
    textInput_ = editing;
    if (editing) sdl().SDL_StartTextInput();
    else sdl().SDL_StopTextInput();
}

}  // namespace lexivo::platform
