#include "ui/platform/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace lexivo::platform {
namespace {

// Half of what the screen leaves free along one side, in whole pixels. The screen's own
// size in pixels may be a fraction; a rounding error must not make a margin of -1.
double margin(int drawable, double drawn) { return std::floor(std::max(0.0, drawable - drawn) / 2 + 1e-9); }

}  // namespace

ScreenFit ScreenFit::fit(CGSize screen, int pixelWidth, int pixelHeight) {
    ScreenFit f;
    f.screen = screen;
    f.pixelWidth = std::max(1, pixelWidth);
    f.pixelHeight = std::max(1, pixelHeight);
    if (screen.width > 0 && screen.height > 0)
        f.scale = std::min(f.pixelWidth / screen.width, f.pixelHeight / screen.height);
    f.offsetX = margin(f.pixelWidth, screen.width * f.scale);
    f.offsetY = margin(f.pixelHeight, screen.height * f.scale);
    return f;
}

CGPoint ScreenFit::toPoint(double pixelX, double pixelY) const {
    return {(pixelX - offsetX) / scale, (pixelY - offsetY) / scale};
}

CGPoint ScreenFit::toPixel(CGPoint point) const { return {offsetX + point.x * scale, offsetY + point.y * scale}; }

bool ScreenFit::onScreen(CGPoint point) const {
    return point.x >= 0 && point.y >= 0 && point.x < screen.width && point.y < screen.height;
}

}  // namespace lexivo::platform
