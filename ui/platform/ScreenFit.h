#pragma once
// Where the screen (a size in points) sits in a window's drawable (a size in pixels): drawn at
// the largest scale at which all of it fits, its shape kept, and centred on whole pixels so that
// its edges stay sharp; what is left over on two sides is margin. The window draws through it
// and maps input back through it.

#include "ui/kit/CGGeometry.h"

namespace lexivo::platform {

struct ScreenFit {
    CGSize screen{375, 667};                  // points
    int pixelWidth = 375, pixelHeight = 667;  // the drawable
    double scale = 1;                         // pixels per point
    double offsetX = 0, offsetY = 0;          // pixels from the drawable's top left to the screen's

    // The fit of a screen into a drawable of at least one pixel each way.
    static ScreenFit fit(CGSize screen, int pixelWidth, int pixelHeight);

    // A place in the drawable, in pixels, as a point of the screen; a place in the margin gives
    // a point outside the screen's bounds.
    CGPoint toPoint(double pixelX, double pixelY) const;
    // A point of the screen as a place in the drawable, in pixels.
    CGPoint toPixel(CGPoint point) const;
    // Whether a point lies on the screen rather than in the margin.
    bool onScreen(CGPoint point) const;

    friend bool operator==(const ScreenFit&, const ScreenFit&) = default;
};

}  // namespace lexivo::platform
