#pragma once
// Puts the pictures Cairo draws into the window. Two ways:
//
// - Surface (the default): the picture is copied into SDL's window surface, plain memory that
//   SDL hands to the display (shared memory on X11), and only the rectangles drawn anew are
//   copied and sent. No GPU context is created, which keeps a window's memory
//   close to that of its picture.
// - Renderer: the picture is uploaded into a texture of an SDL renderer (OpenGL where there is
//   one). Used where the window surface cannot hold the picture pixel for pixel: a desktop that
//   scales windows itself (a HiDPI Wayland or macOS screen) gives a framebuffer in window units
//   there, and only a renderer's drawable has the screen's pixels. LEXIVO_PRESENT=renderer
//   chooses it anywhere (SDL_RENDER_DRIVER then picks the renderer, e.g. "software").
//
// Either way a frame is the size of the drawable (drawableSize()), pixel for pixel: the window
// draws its pictures at that size whatever the window's size, so nothing is stretched.

#include "support/Expected.h"
#include "ui/platform/FrameDiff.h"
#include "ui/render/Canvas.h"

#include <memory>
#include <vector>

struct SDL_Window;

namespace lexivo::platform {

class WindowPresenter {
public:
    enum class Kind { Surface, Renderer };

    struct Size {
        int width = 0, height = 0;
    };

    virtual ~WindowPresenter() = default;

    // The pixels a frame must have now; they change when the window is resized.
    virtual Size drawableSize() const = 0;
    // Shows a frame of which only the `changed` pixel rectangles were drawn anew since the last
    // one shown; fails with the reason when it cannot.
    virtual Expected<> present(const render::Canvas& frame, const std::vector<PixelRect>& changed) = 0;
    // Shows the whole frame, assuming nothing of what is on screen: the window was uncovered,
    // shown again or moved (the same frame), or resized (a frame of the new size).
    virtual Expected<> repaint(const render::Canvas& frame) = 0;

    // The kind LEXIVO_PRESENT asks for, else the surface unless the window's pixels outnumber
    // its units (`nativeScale` > 1: the desktop scales the window).
    static Kind choose(double nativeScale);
    static Expected<std::unique_ptr<WindowPresenter>> create(Kind kind, SDL_Window* window);
};

}  // namespace lexivo::platform
