#pragma once
// SDL's input as the application's: the left mouse button and touch fingers become touches in
// points (through the screen's fit in the window), the wheel scrolls, keys become the toolkit's
// keys (Ctrl+V pastes, Ctrl+Z undoes, Ctrl+Q and Ctrl+W close), typed text is handed over and
// SDL's text input runs only while the application wants typed text; focus and minimising
// become the application's life-cycle events. What the frame loop has to do about an event
// (end, show the picture again, fit the screen anew) comes back from handle().

#include <SDL2/SDL.h>

#include <optional>

#include "ui/kit/CGGeometry.h"
#include "ui/kit/Key.h"
#include "ui/kit/UIApplication.h"
#include "ui/platform/ScreenFit.h"
#include "ui/platform/WindowPresenter.h"

namespace lexivo::platform {

// The toolkit's key for an SDL key code, if it has one.
std::optional<Key> toolkitKey(SDL_Keycode key);

class WindowInput {
public:
    // What an event asks of the frame loop.
    enum class Outcome { None, Quit, Exposed, SizeChanged };

    // The window, its presenter and the screen's fit in it are read at each event (the fit
    // changes with the window's size).
    WindowInput(UIApplication& application, SDL_Window* window, const WindowPresenter& presenter, const ScreenFit& fit)
        : app_(application), window_(window), presenter_(presenter), fit_(fit) {}

    Outcome handle(const SDL_Event& event);
    // Starts or stops SDL's text input (and with it the input method) as the application wants.
    void followFirstResponder();

private:
    CGPoint toPoints(double windowX, double windowY) const;
    CGPoint fingerPoint(const SDL_TouchFingerEvent& finger) const;
    void mouseDown(const SDL_MouseButtonEvent& button);
    void wheel(const SDL_MouseWheelEvent& wheel);
    void fingerDown(const SDL_TouchFingerEvent& finger);
    Outcome key(const SDL_KeyboardEvent& key);
    Outcome windowEvent(const SDL_WindowEvent& window);

    UIApplication& app_;
    SDL_Window* window_;
    const WindowPresenter& presenter_;
    const ScreenFit& fit_;
    bool mouseDown_ = false;
    bool textInput_ = false;
    std::optional<SDL_FingerID> finger_;
};

}  // namespace lexivo::platform
