#pragma once
// Decodes the program's images (PNG through Cairo, JPEG through libjpeg) into Cairo surfaces,
// once per name. Every image resource is drawn at twice its size in points, so a surface's size
// in points is its pixel size divided by kImageScale.

#include "ui/kit/render/CairoHandles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lexivo::render {

inline constexpr double kImageScale = 2.0;

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

class ImageCache {
public:
    static ImageCache& shared();

    // The decoded image with this resource name, or nullptr when the resources lack it or it
    // cannot be decoded (the view then shows no image). The cache keeps ownership.
    cairo_surface_t* imageNamed(std::string_view name);

    // The decoded image of any file (cached by path), or nullptr.
    cairo_surface_t* imageAt(const std::filesystem::path& file);

    // The pixel size of an image file: of the decoded image when there is one, else as its
    // header declares it (cached by path). Laying out a screen needs the sizes of its images,
    // drawing it only the images that are shown, so a hidden image is never decoded.
    std::optional<PixelSize> sizeAt(const std::filesystem::path& file);

    // Lets the toolkit's UIImage know each image's size in points (it decodes nothing itself).
    static void installSizeProvider();

    // Decodes a file into a premultiplied ARGB32 surface; nullptr when it cannot.
    static SurfacePtr decode(const std::filesystem::path& file);
    // The size a PNG or JPEG file declares in its header, or nothing when it is neither.
    static std::optional<PixelSize> declaredSize(const std::filesystem::path& file);

    // Pixel size divided by kImageScale.
    static double pointWidth(cairo_surface_t* image);
    static double pointHeight(cairo_surface_t* image);

private:
    std::unordered_map<std::string, SurfacePtr> images_;               // by path; a null entry remembers a miss
    std::unordered_map<std::string, std::optional<PixelSize>> sizes_;  // of images not decoded yet
};

}  // namespace lexivo::render
