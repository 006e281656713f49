#pragma once
// Opening the SDL window and fitting the screen into it: SDL loaded and its hints set, the video
// driver chosen from the display that is named, the window made the size of the device screen
// at the display's scale (lowered until it fits the usable area), the HiDPI drawable sized, the
// presenter chosen and the screen placed in the drawable. Also the window's icon, set once the
// first frame is on screen.

#include <SDL2/SDL.h>

#include <memory>

#include "support/Expected.h"
#include "ui/platform/ScreenFit.h"
#include "ui/platform/ScreenOptions.h"
#include "ui/platform/WindowPresenter.h"

namespace lexivo::platform {

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const;
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

// An open window, hidden until shown; the presenter is destroyed before the window.
struct OpenWindow {
    SdlWindowPtr window;
    std::unique_ptr<WindowPresenter> presenter;
    ScreenFit fit;
};

class WindowOpening {
public:
    // Loads SDL and starts its video; fails with the reason when there is no display to open
    // a window on. `sdlStarted` says whether SDL_Quit is owed, whichever way it went.
    static Expected<> startVideo(bool& sdlStarted);
    // The window for `screen`, or the reason it cannot open.
    static Expected<OpenWindow> open(ScreenGeometry screen);
    // The program's icon on the window (nothing when the image is missing).
    static void setIcon(SDL_Window* window);
};

}  // namespace lexivo::platform
