/*
 * Holds the pixels behind a canvas and converts them to and from PNG. The public constructors turn
 * a size in points into whole pixels and allocate a surface, mapping large ones directly from the
 * system; each context then scales points to pixels on that surface. Reading a pixel goes straight
 * to the surface memory and undoes Cairo's premultiplied alpha. PNG encoding and decoding run
 * through callbacks over byte vectors, and writing a file hands the encoded bytes to replaceFile.
 */
#include "ui/render/Canvas.h"

#include "support/AtomicFile.h"

#include <sys/mman.h>

#include <cmath>
#include <cstring>
#include <system_error>

namespace lexivo::render {
namespace {

// The small tolerance absorbs floating-point error: 100 points at scale 1.1 give
// 110.00000000000001, which would otherwise round up to 111. A size of zero still gives one pixel.
int pixels(double points, double scale) { return std::max(1, static_cast<int>(std::ceil(points * scale - 1e-9))); }

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and the pages come one by one
#endif

// A picture as large as a screen is filled once at once: its pages are mapped in one go (in
// large pages where the system has them) instead of one fault at a time, which a window's first
// frame would otherwise pay for pixel row by pixel row. Smaller ones come from Cairo as usual.
constexpr std::size_t kMappedPictureBytes = std::size_t{1} << 20;

struct Mapping {
    void* address;
    std::size_t length;
};

const cairo_user_data_key_t kMappingKey{};

// Cairo calls this when the last reference to the surface goes, so a context that outlives its
// canvas still has its memory mapped.
void unmap(void* data) {
    auto* mapping = static_cast<Mapping*>(data);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}

SurfacePtr newImageSurface(cairo_format_t format, int width, int height) {
    const int stride = cairo_format_stride_for_width(format, width);
    const std::size_t length = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    // At 4 bytes a pixel, 512 x 512 is exactly 1 MiB and is mapped; one row fewer goes through
    // Cairo. A width Cairo refuses gives a stride of -1.
    if (stride <= 0 || length < kMappedPictureBytes)
        return SurfacePtr(cairo_image_surface_create(format, width, height));
    // Anonymous pages start zeroed, so a mapped canvas begins as transparent as one Cairo
    // allocates. The madvise calls below only tune paging, so their results can be ignored.
    void* address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) return SurfacePtr(cairo_image_surface_create(format, width, height));
    ::madvise(address, length, MADV_HUGEPAGE);
    ::madvise(address, length, MADV_POPULATE_WRITE);
    SurfacePtr surface(
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(address), format, width, height, stride));
    auto* mapping = new Mapping{address, length};
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface.get(), &kMappingKey, mapping, unmap) != CAIRO_STATUS_SUCCESS) {
        unmap(mapping);
        return SurfacePtr(cairo_image_surface_create(format, width, height));
    }
    return surface;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct PngReader {
    const std::vector<unsigned char>* bytes;
    std::size_t offset = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // A short read counts as an error, so a truncated PNG fails to decode instead of leaving part
    // of the buffer unset.
    if (reader->offset + length > reader->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Canvas::Canvas(double width, double height, double scale)
    : width_(width),
      height_(height),
      scale_(scale > 0 ? scale : 1),
      surface_(newImageSurface(CAIRO_FORMAT_ARGB32, pixels(width, scale_), pixels(height, scale_))) {}

Canvas::Canvas(double width, double height, double scale, Opaque)
    : width_(width),
      height_(height),
      scale_(scale > 0 ? scale : 1),
      surface_(newImageSurface(CAIRO_FORMAT_RGB24, pixels(width, scale_), pixels(height, scale_))) {}

// Members initialise in declaration order and surface_ comes last, so the size is read before the
// surface is moved from.
Canvas::Canvas(SurfacePtr surface, double scale)
    : width_(cairo_image_surface_get_width(surface.get()) / scale),
      height_(cairo_image_surface_get_height(surface.get()) / scale),
      scale_(scale),
      surface_(std::move(surface)) {}

int Canvas::pixelWidth() const { return cairo_image_surface_get_width(surface_.get()); }
int Canvas::pixelHeight() const { return cairo_image_surface_get_height(surface_.get()); }

ContextPtr Canvas::context() const {
    ContextPtr cr(cairo_create(surface_.get()));
    cairo_scale(cr.get(), scale_, scale_);
    return cr;
}

void Canvas::clear() {
    ContextPtr cr(cairo_create(surface_.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
}

Pixel Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return {};
    // Pending drawing must reach memory before the bytes are read directly.
    cairo_surface_flush(surface_.get());
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface_.get());
    std::uint32_t argb;
    std::memcpy(&argb, row + std::size_t{4} * x, 4);
    // An opaque canvas leaves the alpha byte unused.
    if (cairo_image_surface_get_format(surface_.get()) == CAIRO_FORMAT_RGB24) argb |= 0xFF000000;
    const std::uint8_t a = argb >> 24;
    if (a == 0) return {};
    // Adding a / 2 rounds to the nearest value: c = 64 with a = 128 gives (16320 + 64) / 128 =
    // 128.
    auto unpremultiply = [a](std::uint32_t c) {
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {unpremultiply((argb >> 16) & 0xff), unpremultiply((argb >> 8) & 0xff), unpremultiply(argb & 0xff), a};
}

Pixel Canvas::pixelAtPoint(double x, double y) const {
    // With floor, a point just left of or above the canvas goes to pixel -1 and reads as
    // transparent; a plain cast would turn -0.5 into pixel 0.
    return pixel(static_cast<int>(std::floor(x * scale_)), static_cast<int>(std::floor(y * scale_)));
}

std::vector<unsigned char> Canvas::png() const {
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(surface_.get(), appendBytes, &bytes);
    return bytes;
}

Expected<> Canvas::writePng(const std::filesystem::path& file) const {
    const auto bytes = png();
    if (bytes.empty()) return failure("could not encode the picture");
    return replaceFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<Canvas> Canvas::fromPng(const std::vector<unsigned char>& bytes) {
    PngReader reader{&bytes};
    SurfacePtr surface(cairo_image_surface_create_from_png_stream(readBytes, &reader));
    // Cairo reports bad input through the status of a non-null surface, so a null check would miss
    // it.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return Canvas(std::move(surface), 1.0);
}

}  // namespace lexivo::render
