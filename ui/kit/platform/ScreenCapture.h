#pragma once
// Draws the application's window as it is at this moment of the run loop into an opaque canvas
// the size of the screen (points times scale), on white as the window shows it, and writes PNGs.
// The canvas is kept between frames: drawChanges() draws only where the tree changed since the
// last draw (a DamageTracker finds where), which is how the window draws its frames.

#include "ui/kit/platform/FrameDiff.h"
#include "ui/kit/render/Canvas.h"
#include "ui/kit/render/DamageTracker.h"
#include "ui/kit/render/ViewRenderer.h"

#include <filesystem>
#include <string>

namespace lexivo {
class UIApplication;
}

namespace lexivo::platform {

class ScreenCapture {
public:
    ScreenCapture(double width, double height, double scale);

    // Draws the whole window (a white screen when there is none yet) and returns the picture.
    const render::Canvas& draw(UIApplication& application);
    // Draws into the kept picture only what changed since the last draw and returns the pixel
    // rectangles drawn (empty when nothing changed). The picture then equals a whole draw.
    std::vector<PixelRect> drawChanges(UIApplication& application);
    // Draws and writes a PNG file; false with the reason in `error` when it cannot.
    bool writePng(UIApplication& application, const std::filesystem::path& file, std::string& error);

    render::Canvas& canvas() { return canvas_; }

private:
    // Paints white and draws the window inside the current clip.
    void drawWindow(UIApplication& application, cairo_t* cr);
    std::vector<PixelRect> pixelRectangles(const std::vector<CGRect>& points) const;
    // Moves the kept picture's pixels as the damage says; returns the pixels changed, and adds
    // to `redraw` the edges of the moved area that are not whole pixels.
    std::vector<PixelRect> movePixels(const std::vector<render::DamageTracker::Move>& moves,
                                      std::vector<PixelRect>& redraw);

    render::Canvas canvas_;
    render::ViewRenderer renderer_;
    render::DamageTracker damage_;
};

}  // namespace lexivo::platform
