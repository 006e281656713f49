// lexivo-images: draws the program's image resources with Cairo and writes them into a folder
// (resources/ in the repository). Run it again after changing a drawing, look at the files, and
// commit them; the program itself only loads the finished files.
//
// Every image is drawn at twice its size in points (the scale phones use most), on whole pixels,
// with the palette of the interface: the green of the menu buttons, the pale yellow, the light
// greys of the keys and cards.
//
// The application icon is also written as SVG (lexivo.svg), for the desktop's scalable icons.
//
// Usage: lexivo-images OUTPUT_DIR

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "ui/render/Shapes.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using lexivo::render::roundedRectangle;

struct Rgb {
    double r, g, b;
};

constexpr Rgb rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The interface palette.
constexpr Rgb kGreen = rgb8(131, 211, 157);     // menu buttons, borders
constexpr Rgb kGreenDeep = rgb8(84, 170, 114);  // outlines and shadows of green shapes
constexpr Rgb kTint = rgb8(131, 211, 137);      // the search field's border and text
constexpr Rgb kTintDeep = rgb8(78, 160, 86);
constexpr Rgb kYellow = rgb8(255, 228, 151);
constexpr Rgb kYellowDeep = rgb8(214, 170, 60);
constexpr Rgb kGrey2 = rgb8(207, 208, 211);
constexpr Rgb kInk = rgb8(60, 64, 72);
constexpr Rgb kCoral = rgb8(236, 112, 99);
constexpr Rgb kCoralDeep = rgb8(196, 78, 68);
constexpr Rgb kWhite = rgb8(255, 255, 255);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// A flat shape with a soft lower edge: a top-to-bottom gradient from `top` to `bottom`.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A pill-shaped button background (the Done, Next and clock buttons).
void pill(cairo_t* cr, double w, double h, Rgb fill, Rgb edge) {
    const double inset = 1.0;
    roundedRectangle(cr, inset, inset, w - 2 * inset, h - 2 * inset, h / 2 - inset);
    fillVertical(cr, 0, h, mix(fill, kWhite, 0.12), fill);
    setColor(cr, edge);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

void roundStroke(cairo_t* cr, double width, Rgb c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    setColor(cr, c);
    cairo_stroke(cr);
}

// A round badge: a filled disc with a slightly darker rim.
void badge(cairo_t* cr, double size, Rgb fill, Rgb rim) {
    const double c = size / 2;
    cairo_arc(cr, c, c, c - 2, 0, 2 * M_PI);
    fillVertical(cr, 0, size, mix(fill, kWhite, 0.15), fill);
    setColor(cr, rim);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawMagnifier(cairo_t* cr, double size) {
    setColor(cr, kWhite);
    cairo_paint(cr);
    const double s = size / 60.0;  // drawn on a 60-unit grid
    cairo_scale(cr, s, s);
    cairo_arc(cr, 25, 25, 15, 0, 2 * M_PI);
    roundStroke(cr, 5.5, kTintDeep);
    cairo_move_to(cr, 36.5, 36.5);
    cairo_line_to(cr, 49, 49);
    roundStroke(cr, 8, kTintDeep);
    // A small highlight on the lens makes it read as glass.
    cairo_arc(cr, 25, 25, 9, M_PI * 1.05, M_PI * 1.45);
    roundStroke(cr, 3, mix(kTint, kWhite, 0.35));
}

void drawCheck(cairo_t* cr, double size) {
    badge(cr, size, kGreen, kGreenDeep);
    const double s = size / 100.0;
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 28, 52);
    cairo_line_to(cr, 44, 68);
    cairo_line_to(cr, 73, 35);
    roundStroke(cr, 10, kWhite);
}

void drawCross(cairo_t* cr, double size) {
    badge(cr, size, kCoral, kCoralDeep);
    const double s = size / 100.0;
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 34, 34);
    cairo_line_to(cr, 66, 66);
    cairo_move_to(cr, 66, 34);
    cairo_line_to(cr, 34, 66);
    roundStroke(cr, 10, kWhite);
}

// A loudspeaker with two sound waves on a green badge: hear the word.
void drawSpeaker(cairo_t* cr, double size) {
    badge(cr, size, kGreen, kGreenDeep);
    const double s = size / 100.0;
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 24, 41);
    cairo_line_to(cr, 36, 41);
    cairo_line_to(cr, 52, 27);
    cairo_line_to(cr, 52, 73);
    cairo_line_to(cr, 36, 59);
    cairo_line_to(cr, 24, 59);
    cairo_close_path(cr);
    setColor(cr, kWhite);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    for (const double r : {12.0, 22.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, 52, 50, r, -0.8, 0.8);
        roundStroke(cr, 6, kWhite);
    }
}

// The application icon: a green tile, an English card and a Spanish card with its "ñ".
void drawIcon(cairo_t* cr, double size) {
    const double s = size / 512.0;
    cairo_scale(cr, s, s);
    roundedRectangle(cr, 16, 16, 480, 480, 108);
    fillVertical(cr, 16, 496, mix(kGreen, kWhite, 0.1), mix(kGreen, kGreenDeep, 0.5));

    auto card = [&](double x, double y, double angle, Rgb fill, Rgb edge, const char* text, double fontSize) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        roundedRectangle(cr, -105 + 6, -135 + 10, 210, 270, 32);  // shadow
        setColor(cr, kInk, 0.18);
        cairo_fill(cr);
        roundedRectangle(cr, -105, -135, 210, 270, 32);
        setColor(cr, fill);
        cairo_fill_preserve(cr);
        setColor(cr, edge);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_select_font_face(cr, "Lato", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, fontSize);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text, &ext);
        cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
        setColor(cr, kInk);
        cairo_show_text(cr, text);
        cairo_restore(cr);
    };
    card(172, 240, -0.14, kWhite, kGrey2, "A", 170);
    card(342, 276, 0.12, kYellow, kYellowDeep, "\xc3\xb1", 180);  // ñ
}

using Painter = std::function<void(cairo_t*)>;

struct Image {
    std::string name;
    int width, height;  // pixels
    Painter paint;
};

bool writeJpeg(cairo_surface_t* surface, const std::string& path) {
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), 32, cairo_image_surface_get_stride(surface), SDL_PIXELFORMAT_ARGB8888);
    if (!sdl) return false;
    const bool ok = IMG_SaveJPG(sdl, path.c_str(), 95) == 0;
    SDL_FreeSurface(sdl);
    return ok;
}

// A vector copy of a drawing (the scalable application icon): the same painter on an SVG
// surface, whose file is complete when the surface is finished.
bool renderSvg(const Image& image, const std::string& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    image.paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "lexivo-images: could not write %s\n", path.c_str());
    return ok;
}

bool render(const Image& image, const std::filesystem::path& dir) {
    if (image.name.ends_with(".svg")) return renderSvg(image, (dir / image.name).string());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    image.paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const std::string path = (dir / image.name).string();
    bool ok;
    if (path.ends_with(".jpg")) ok = writeJpeg(surface, path);
    else ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "lexivo-images: could not write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lexivo-images OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "lexivo-images: %s is not a folder\n", argv[1]);
        return 2;
    }
    const std::vector<Image> images = {
        {"search1.jpg", 60, 60, [](cairo_t* cr) { drawMagnifier(cr, 60); }},
        {"good.png", 100, 100, [](cairo_t* cr) { drawCheck(cr, 100); }},
        {"wrong.png", 100, 100, [](cairo_t* cr) { drawCross(cr, 100); }},
        {"done2.png", 300, 100, [](cairo_t* cr) { pill(cr, 300, 100, kGreen, kGreenDeep); }},
        {"doneipad.png", 600, 100, [](cairo_t* cr) { pill(cr, 600, 100, kGreen, kGreenDeep); }},
        {"speaker.png", 80, 80, [](cairo_t* cr) { drawSpeaker(cr, 80); }},
        {"lexivo.png", 256, 256, [](cairo_t* cr) { drawIcon(cr, 256); }},
        {"lexivo.svg", 256, 256, [](cairo_t* cr) { drawIcon(cr, 256); }},
    };
    bool ok = true;
    for (const auto& image : images) ok = render(image, dir) && ok;
    return ok ? 0 : 1;
}
