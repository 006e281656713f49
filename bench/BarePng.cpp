// The yardstick for a headless picture: one line of text, shaped by Pango and drawn by Cairo on
// a white phone-sized canvas, written to a PNG file.
//
//   bare_png FILE.png [SCALE]      (default 2: 375 x 667 points at 2 pixels a point)

#include "BareText.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_png FILE.png [SCALE]\n");
        return 2;
    }
    const int scale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBareWidth * scale, kBareHeight * scale);
    cairo_t* cr = cairo_create(surface);
    drawBareText(cr, scale);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, argv[1]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "bare_png: could not write %s\n", argv[1]);
    return ok ? 0 : 1;
}
