#pragma once
// A picture in memory: a Cairo ARGB32 surface of a size in points times a scale (pixels per
// point), whose context draws in points. It is what the window shows each frame and what a
// screenshot writes to a PNG file.

#include "support/Expected.h"
#include "ui/render/CairoHandles.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexivo::render {

// One pixel, straight alpha, 8 bits a channel.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class Canvas {
public:
    // A transparent canvas; width and height in points. Sizes round up to whole pixels.
    Canvas(double width, double height, double scale);
    // An opaque canvas, for pictures that cover every pixel (a screen on its white): no alpha
    // is stored, which also makes its PNG files RGB, smaller and quicker to write.
    struct Opaque {};
    Canvas(double width, double height, double scale, Opaque);

    double width() const { return width_; }
    double height() const { return height_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

    cairo_surface_t* surface() const { return surface_.get(); }
    // A fresh context in points (scaled by `scale`), the caller owns it.
    ContextPtr context() const;
    void clear();

    // The pixel at (x, y) in pixels; transparent outside the canvas.
    Pixel pixel(int x, int y) const;
    // The pixel under a point given in points.
    Pixel pixelAtPoint(double x, double y) const;

    std::vector<unsigned char> png() const;
    // Writes a PNG file; fails with the reason when it cannot.
    Expected<> writePng(const std::filesystem::path& file) const;

    // A canvas decoded from PNG bytes (scale 1), or nothing when they are no PNG.
    static std::optional<Canvas> fromPng(const std::vector<unsigned char>& bytes);

private:
    Canvas(SurfacePtr surface, double scale);
    double width_, height_, scale_;
    SurfacePtr surface_;
};

}  // namespace lexivo::render
