/*
 * Turns image files into Cairo surfaces and keeps the results for later frames. A lookup goes from
 * a resource name to a path to the map of decoded images. On a miss the file is read into memory,
 * its first bytes pick the PNG or JPEG decoder, and the result is stored even when it is null.
 * Sizes take a cheaper route through the header and give way to the decoded image once there is
 * one. Scaled copies refer to their source by its pointer, so they depend on decoded images
 * staying in the map.
 */
#include "ui/render/ImageCache.h"

#include "support/BoundedFile.h"
#include "support/Diagnostics.h"
#include "support/Resources.h"
#include "ui/kit/UIImage.h"

#include <jpeglib.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <string>
#include <string_view>

namespace lexivo::render {
namespace {

// An image file is read whole, but one past this size is no image of ours.
constexpr std::size_t kImageFileLimit = std::size_t{64} * 1024 * 1024;

constexpr std::string_view kPngSignature = "\x89PNG";
constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";

// Header bytes of 0x80 and above must not turn negative, as they would where char is signed.
const unsigned char* byteData(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

// The read position in a PNG held in memory. It views the bytes without owning them, so the file's
// contents must outlive the decoding.
struct PngReader {
    std::string_view bytes;
    std::size_t offset = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // The offset never passes the end, so the subtraction cannot wrap. With 10 bytes left, a
    // request for 12 fails whole and copies nothing.
    if (length > reader->bytes.size() - reader->offset) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Cairo reads PNGs itself (palette, grey and 16-bit ones included) into premultiplied pixels;
// an image without alpha comes as RGB24 and is made ARGB32 like every other image.
SurfacePtr decodePng(std::string_view bytes) {
    PngReader reader{bytes};
    SurfacePtr png(cairo_image_surface_create_from_png_stream(readPng, &reader));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    if (cairo_image_surface_get_format(png.get()) == CAIRO_FORMAT_ARGB32) return png;
    SurfacePtr argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(png.get()),
                                               cairo_image_surface_get_height(png.get())));
    if (cairo_surface_status(argb.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = cairo_create(argb.get());
    // RGB24 pixels count as fully opaque, so painting them into ARGB32 sets alpha to full.
    cairo_set_source_surface(cr, png.get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(argb.get());
    return argb;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the decoder, which gives up on the image.
struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to the manager, and jpegFailed
    // casts it to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
// Replaces libjpeg's own handler, which prints its messages to stderr.
void jpegQuiet(j_common_ptr) {}

// libjpeg-turbo writes the pixels straight in Cairo's order: opaque 32-bit native-endian ARGB.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr J_COLOR_SPACE kCairoOrder = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kCairoOrder = JCS_EXT_ARGB;
#endif

// The pixel size a JPEG declares, from its header alone.
std::optional<PixelSize> jpegSize(std::string_view bytes) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegQuiet;
    // The jump target must be set before the first libjpeg call that can fail. setjmp returns 0 at
    // first and 1 when jpegFailed jumps back.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, byteData(bytes), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const PixelSize size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    jpeg_destroy_decompress(&info);
    return size;
}

// The pixel size in a PNG's header chunk, which comes first: signature, length, "IHDR", then
// width and height as big-endian 32-bit numbers.
std::optional<PixelSize> pngSize(std::string_view bytes) {
    // The 24 bytes are 8 of signature, 4 of length, 4 of "IHDR" and 4 each for width and height,
    // which puts the name at 12 and the numbers at 16 and 20.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    auto number = [&](std::size_t at) {
        const unsigned char* b = byteData(bytes) + at;
        // Each byte is widened before its shift, so a high first byte cannot overflow an int.
        // Bytes 0, 0, 1, 44 give 256 + 44 = 300.
        return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
               std::uint32_t{b[3]};
    };
    const std::uint32_t w = number(16), h = number(20);
    // PixelSize holds ints, so a larger number would not fit.
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    auto read = readBoundedFile(file, kImageFileLimit);
    if (!read.ok()) return std::nullopt;
    return std::move(read.text);
}

// Only plain C objects live here: the jump out of libjpeg runs no destructors.
SurfacePtr decodeJpeg(std::string_view bytes) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegQuiet;
    // Volatile because it changes between setjmp and a possible jump; without it the value seen
    // after the jump would be indeterminate and the surface could leak.
    cairo_surface_t* volatile surface = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, byteData(bytes), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Has to come after jpeg_read_header, which sets a default colour space, and before
    // jpeg_start_decompress, which fixes the output format.
    info.out_color_space = kCairoOrder;
    jpeg_start_decompress(&info);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(info.output_width),
                                         static_cast<int>(info.output_height));
    // Cairo returns an error surface rather than null, so this failure takes the same way out as
    // libjpeg's and releases both objects.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) std::longjmp(errors.jump, 1);
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < info.output_height) {
        // Cairo may pad its rows, so each one is found by the stride, not by width times 4.
        // jpeg_read_scanlines advances output_scanline, which moves the loop on.
        JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Cairo must be told that the pixels were written without it.
    cairo_surface_mark_dirty(surface);
    return SurfacePtr(surface);
}

}  // namespace

ImageCache& ImageCache::shared() {
    static ImageCache cache;
    return cache;
}

SurfacePtr ImageCache::decode(const std::filesystem::path& file) {
    const auto bytes = readFile(file);
    if (!bytes) return nullptr;
    // The content says what an image is, whatever its name.
    if (bytes->starts_with(kPngSignature)) return decodePng(*bytes);
    if (bytes->starts_with(kJpegSignature)) return decodeJpeg(*bytes);
    return nullptr;
}

std::optional<PixelSize> ImageCache::declaredSize(const std::filesystem::path& file) {
    const auto bytes = readFile(file);
    if (!bytes) return std::nullopt;
    if (bytes->starts_with(kPngSignature)) return pngSize(*bytes);
    if (bytes->starts_with(kJpegSignature)) return jpegSize(*bytes);
    return std::nullopt;
}

std::optional<PixelSize> ImageCache::sizeAt(const std::filesystem::path& file) {
    const std::string key = file.string();
    // A decoded image outranks a declared size. If decoding has failed, the null entry gives no
    // size, even where the header declared one earlier.
    if (auto found = images_.find(key); found != images_.end()) {
        if (!found->second) return std::nullopt;
        return PixelSize{cairo_image_surface_get_width(found->second.get()),
                         cairo_image_surface_get_height(found->second.get())};
    }
    if (auto found = sizes_.find(key); found != sizes_.end()) return found->second;
    // A failure is stored too, so a file without a readable size is not opened again by this
    // method.
    return sizes_.emplace(key, declaredSize(file)).first->second;
}

cairo_surface_t* ImageCache::imageNamed(std::string_view name) {
    const auto path = resourcePath(name);
    return path ? imageAt(*path) : nullptr;
}

cairo_surface_t* ImageCache::imageAt(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto found = images_.find(key); found != images_.end()) return found->second.get();
    SurfacePtr image = decode(file);
    if (!image) diag::systemLog("image " + key + " could not be decoded");
    // A null image is stored as well, so a broken file is read and logged once here. A file that
    // changes on disk keeps its first result.
    return images_.emplace(key, std::move(image)).first->second.get();
}

void ImageCache::paintScaled(cairo_t* cr, cairo_surface_t* image, double x, double y, double width, double height) {
    const int pw = cairo_image_surface_get_width(image), ph = cairo_image_surface_get_height(image);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    // The padded source has no outer edge, so this clip is what confines the paint to the
    // rectangle.
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    // One image pixel becomes one unit of the source: 200 pixels over a width of 50 give a scale
    // of 0.25.
    cairo_scale(cr, width / pw, height / ph);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);  // no see-through seam at the edges
    cairo_paint(cr);
    cairo_restore(cr);
}

cairo_surface_t* ImageCache::scaledCopy(cairo_surface_t* image, const DevicePlacement& placement) {
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
        if (it->image != image || !(it->placement == placement)) continue;
        // Splicing moves the entry to the front without copying it, so the surface pointer stays
        // the same.
        scaled_.splice(scaled_.begin(), scaled_, it);
        return it->copy.get();
    }
    // Rounds up to whole pixels, at least one. An offset of 0.25 and a width of 20.5 need 21; the
    // small allowance keeps 20 plus a rounding error from becoming 21.
    const auto pixels = [](double extent) { return std::max(1, static_cast<int>(std::ceil(extent - 1e-9))); };
    SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(placement.offsetX + placement.width),
                                               pixels(placement.offsetY + placement.height)));
    ContextPtr cr(cairo_create(copy.get()));
    paintScaled(cr.get(), image, placement.offsetX, placement.offsetY, placement.width, placement.height);
    cr.reset();
    cairo_surface_flush(copy.get());
    scaled_.push_front({image, placement, std::move(copy)});
    // The entry dropped is the one at the back, so the copy just added survives to be returned.
    if (scaled_.size() > kScaledCapacity) scaled_.pop_back();
    return scaled_.front().copy.get();
}

void ImageCache::installSizeProvider() {
    UIImage::setSizeProvider([](const std::filesystem::path& file) -> std::optional<CGSize> {
        const auto size = shared().sizeAt(file);
        if (!size) return std::nullopt;
        // An image of 300 by 150 pixels is reported as 150 by 75 points.
        return CGSize{size->width / kImageScale, size->height / kImageScale};
    });
}

double ImageCache::pointWidth(cairo_surface_t* image) {
    // A null image, as imageNamed gives for a missing resource, measures 0.
    return image ? cairo_image_surface_get_width(image) / kImageScale : 0;
}

double ImageCache::pointHeight(cairo_surface_t* image) {
    return image ? cairo_image_surface_get_height(image) / kImageScale : 0;
}

}  // namespace lexivo::render
