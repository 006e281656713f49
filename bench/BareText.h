#pragma once
// What both bare programs draw: a white phone-sized canvas (375 x 667 points at `scale` pixels
// a point) with one line of text shaped by Pango. Only the target differs between them, a PNG
// file or a window, so the two yardsticks stay the same picture.

#include <cairo.h>
#include <pango/pangocairo.h>

inline constexpr int kBareWidth = 375;
inline constexpr int kBareHeight = 667;

inline void drawBareText(cairo_t* cr, int scale) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 18");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "Lexivo: house = casa", -1);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_move_to(cr, 40, 300);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}
