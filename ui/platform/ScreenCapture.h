#pragma once
// Draws the application's window as it is at this moment of the run loop into an opaque canvas
// and writes PNGs. A screenshot's canvas is the screen (points times scale); a window's is its
// drawable, with the screen placed in it by a ScreenFit and the margin around it in the
// screen's background colour. The canvas is kept between frames: drawChanges() draws only where
// the tree changed since the last draw (a DamageTracker finds where), which is how the window
// draws its frames. Each draw walks the tree once, into the list of what shows (ShownViews),
// which both the damage tracker and the renderer read.

#include "ui/platform/FrameDiff.h"
#include "ui/platform/ScreenFit.h"
#include "ui/render/Canvas.h"
#include "ui/render/DamageTracker.h"
#include "ui/render/ViewRenderer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lexivo {
class UIApplication;
class UIWindow;
}  // namespace lexivo

namespace lexivo::platform {

class ScreenCapture {
public:
    // The screen alone, `width` x `height` points at `scale` pixels per point.
    ScreenCapture(double width, double height, double scale);
    // A drawable of fit.pixelWidth x fit.pixelHeight pixels with the screen placed by `fit`.
    explicit ScreenCapture(const ScreenFit& fit);

    // The drawable changed size: the canvas takes the new one (its picture is lost until the
    // next draw, which draws it whole).
    void refit(const ScreenFit& fit);
    const ScreenFit& fit() const { return fit_; }

    // Draws the whole window (a blank screen when there is none yet) and returns the picture.
    const render::Canvas& draw(UIApplication& application);
    // Draws into the kept picture only what changed since the last draw and returns the pixel
    // rectangles changed (empty when nothing did). The picture then equals a whole draw.
    std::vector<PixelRect> drawChanges(UIApplication& application);
    // Draws and writes a PNG file; fails with the reason when it cannot.
    Expected<> writePng(UIApplication& application, const std::filesystem::path& file);

    render::Canvas& canvas() { return canvas_; }

private:
    // Paints the background and draws what shows of the window (listed in shown_ this frame)
    // inside the context's clip (device pixels).
    void drawWindow(UIWindow* window, cairo_t* cr);
    std::vector<PixelRect> pixelRectangles(const std::vector<CGRect>& points) const;
    // Moves the kept picture's pixels as the damage says; returns the pixels changed, and adds
    // to `redraw` the edges of the moved area that are not whole pixels.
    std::vector<PixelRect> movePixels(const std::vector<render::DamageTracker::Move>& moves,
                                      std::vector<PixelRect>& redraw);

    ScreenFit fit_;
    render::Canvas canvas_;
    render::ViewRenderer renderer_;
    render::DamageTracker damage_;
    // What shows this frame, kept between frames only for its memory (emptied after drawing).
    render::ShownViews shown_;
    // The background the kept picture's margin was painted in: when it changes, all is drawn.
    SRGBComponents background_{};
};

}  // namespace lexivo::platform
