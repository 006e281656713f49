#pragma once
// Decodes the program's images (PNG through Cairo, JPEG through libjpeg) into Cairo surfaces,
// once per name. Every image resource is drawn at twice its size in points, so a surface's size
// in points is its pixel size divided by kImageScale.
//
// Scaling an image with a good filter costs far more than laying down its pixels, and a screen
// shows its images at the same place and size frame after frame: the cache also keeps each
// image scaled to the device pixels it covers, which a frame then lays down one to one.

#include "ui/render/CairoHandles.h"

#include <cstddef>
#include <filesystem>
#include <list>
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

// Where an image lands on the device: its size in device pixels and how far (0 to 1 pixel) its
// top left corner lies past the corner of the pixel it starts in. Two placements that agree
// here give the same pixels, only moved by whole pixels.
struct DevicePlacement {
    double width = 0, height = 0;
    double offsetX = 0, offsetY = 0;
    bool operator==(const DevicePlacement&) const = default;
};

class ImageCache {
public:
    // How many scaled images are kept (the least recently used go first): more than any
    // screen shows, so a screen at rest scales nothing.
    static constexpr std::size_t kScaledCapacity = 32;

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

    // The image scaled to the placement, exactly as paintScaled draws it there on a transparent
    // picture whose origin is the corner of the image's first pixel: ready to be laid down one
    // to one at that pixel. The cache owns it; it stays valid until the next call.
    cairo_surface_t* scaledCopy(cairo_surface_t* image, const DevicePlacement& placement);
    std::size_t scaledCopies() const { return scaled_.size(); }

    // Draws the image stretched over the rectangle (in the context's user space) with a good
    // filter, its edge pixels extended to the rectangle's edges so that no seam shows.
    static void paintScaled(cairo_t* cr, cairo_surface_t* image, double x, double y, double width, double height);

    // Pixel size divided by kImageScale.
    static double pointWidth(cairo_surface_t* image);
    static double pointHeight(cairo_surface_t* image);

private:
    std::unordered_map<std::string, SurfacePtr> images_;               // by path; a null entry remembers a miss
    std::unordered_map<std::string, std::optional<PixelSize>> sizes_;  // of images not decoded yet

    struct Scaled {
        cairo_surface_t* image;  // owned by images_, which never drops one
        DevicePlacement placement;
        SurfacePtr copy;
    };
    std::list<Scaled> scaled_;  // most recently used first
};

}  // namespace lexivo::render
