#pragma once
// Draws the application's window as it is at this moment of the run loop into an opaque canvas
// and writes PNGs. A screenshot's canvas is the screen (points times scale); a window's is its
// drawable, with the screen placed in it by a ScreenFit and the margin around it in the
// screen's background colour.

#include "ui/kit/platform/ScreenFit.h"
#include "ui/kit/render/Canvas.h"
#include "ui/kit/render/ViewRenderer.h"

#include <filesystem>
#include <string>

namespace lexivo {
class UIApplication;
}

namespace lexivo::platform {

class ScreenCapture {
public:
    // The screen alone, `width` x `height` points at `scale` pixels per point.
    ScreenCapture(double width, double height, double scale);
    // A drawable of fit.pixelWidth x fit.pixelHeight pixels with the screen placed by `fit`.
    explicit ScreenCapture(const ScreenFit& fit);

    // The drawable changed size: the canvas takes the new one (its picture is lost until the
    // next draw).
    void refit(const ScreenFit& fit);
    const ScreenFit& fit() const { return fit_; }

    // Draws the window (a blank screen when there is none yet) and returns the picture.
    const render::Canvas& draw(UIApplication& application);
    // Draws and writes a PNG file; false with the reason in `error` when it cannot.
    bool writePng(UIApplication& application, const std::filesystem::path& file, std::string& error);

    render::Canvas& canvas() { return canvas_; }

private:
    ScreenFit fit_;
    render::Canvas canvas_;
    render::ViewRenderer renderer_;
};

}  // namespace lexivo::platform
