#pragma once
// Draws the application's window as it is at this moment of the run loop into an opaque canvas
// the size of the screen (points times scale), on white as the window shows it, and writes PNGs.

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
    ScreenCapture(double width, double height, double scale);

    // Draws the window (a white screen when there is none yet) and returns the picture.
    const render::Canvas& draw(UIApplication& application);
    // Draws and writes a PNG file; false with the reason in `error` when it cannot.
    bool writePng(UIApplication& application, const std::filesystem::path& file, std::string& error);

    render::Canvas& canvas() { return canvas_; }

private:
    render::Canvas canvas_;
    render::ViewRenderer renderer_;
};

}  // namespace lexivo::platform
