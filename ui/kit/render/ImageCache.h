#pragma once
// Decodes the program's images (PNG through Cairo, JPEG through libjpeg) into Cairo surfaces,
// once per name. Every image resource is drawn at twice its size in points, so a surface's size
// in points is its pixel size divided by kImageScale.

#include "ui/kit/render/CairoHandles.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lexivo::render {

inline constexpr double kImageScale = 2.0;

class ImageCache {
public:
    static ImageCache& shared();

    // The decoded image with this resource name, or nullptr when the resources lack it or it
    // cannot be decoded (the view then shows no image). The cache keeps ownership.
    cairo_surface_t* imageNamed(std::string_view name);

    // The decoded image of any file (cached by path), or nullptr.
    cairo_surface_t* imageAt(const std::filesystem::path& file);

    // Lets the toolkit's UIImage know each image's size in points (it decodes nothing itself).
    static void installSizeProvider();

    // Decodes a file into a premultiplied ARGB32 surface; nullptr when it cannot.
    static SurfacePtr decode(const std::filesystem::path& file);

    // Pixel size divided by kImageScale.
    static double pointWidth(cairo_surface_t* image);
    static double pointHeight(cairo_surface_t* image);

private:
    std::unordered_map<std::string, SurfacePtr> images_;  // by path; a null entry remembers a miss
};

}  // namespace lexivo::render
