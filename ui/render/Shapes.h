#pragma once
// Paths the drawing code shares, for the view renderer and the image tool alike.

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace lexivo::render {

// A rectangle with rounded corners, as a layer's corner radius shapes a view. The radius is
// kept between 0 and half the shorter side.
inline void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::clamp(r, 0.0, std::max(0.0, std::min(w, h) / 2));
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace lexivo::render
