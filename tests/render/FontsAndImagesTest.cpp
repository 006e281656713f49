// The font mapping and the image resources: what the screens ask for by name must resolve to
// the intended faces and decode to sharp 2x images.
#include "support/Resources.h"
#include "ui/render/Canvas.h"
#include "ui/render/FontLibrary.h"
#include "ui/render/ImageCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

using namespace lexivo::render;

TEST(FontLibrary, MapsThePhoneFontNamesToTheFreeFaces) {
    auto& fonts = FontLibrary::shared();
    ASSERT_TRUE(fonts.usingOwnConfiguration());
    EXPECT_EQ(fonts.faceFor("Avenir-Medium"), "Lato Medium");
    EXPECT_EQ(fonts.faceFor("Avenir-Book"), "Lato");
    EXPECT_EQ(fonts.faceFor("Helvetica Neue"), "Nimbus Sans");
    EXPECT_EQ(fonts.faceFor("Lexivo UI"), "Lato");
    // A name nobody has ends at the last fallback.
    EXPECT_EQ(fonts.faceFor("Comic Papyrus"), "DejaVu Sans");
}

TEST(FontLibrary, MissingConfigurationFallsBackToTheSystemFonts) {
    FontLibrary fonts("/nonexistent/fonts.conf");
    EXPECT_FALSE(fonts.usingOwnConfiguration());
    EXPECT_FALSE(fonts.faceFor("Avenir-Medium").empty());
}

TEST(ImageCache, EveryNamedImageDecodesAtTwiceItsPointSize) {
    const char* names[] = {"search1.jpg", "done2.png", "doneipad.png", "good.png", "wrong.png", "lexivo.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        cairo_surface_t* image = ImageCache::shared().imageNamed(name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(image) % 2, 0);
        EXPECT_EQ(cairo_image_surface_get_height(image) % 2, 0);
        EXPECT_GE(ImageCache::pointWidth(image), 25);
        // The size read from the header alone, which lays a screen out before anything is
        // decoded, is the size the decoded image has.
        const auto declared = ImageCache::declaredSize(*lexivo::resourcePath(name));
        ASSERT_TRUE(declared);
        EXPECT_EQ(*declared, (PixelSize{cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)}));
    }
    // The marks fill the 50-point mark view of the quiz at 2x without scaling.
    EXPECT_EQ(ImageCache::pointWidth(ImageCache::shared().imageNamed("good.png")), 50);
}

TEST(ImageCache, SearchIconIsAJpegOnWhite) {
    auto path = lexivo::resourcePath("search1.jpg");
    ASSERT_TRUE(path);
    std::ifstream in(*path, std::ios::binary);
    unsigned char magic[3] = {};
    in.read(reinterpret_cast<char*>(magic), 3);
    EXPECT_EQ(magic[0], 0xFF);  // JPEG start-of-image marker
    EXPECT_EQ(magic[1], 0xD8);
    cairo_surface_t* image = ImageCache::shared().imageNamed("search1.jpg");
    ASSERT_NE(image, nullptr);
    const unsigned char* px = cairo_image_surface_get_data(image);
    EXPECT_GT(px[0], 240);  // top-left corner: white background, opaque
    EXPECT_EQ(px[3], 255);
}

TEST(ImageCache, TransparentCornersArePremultiplied) {
    // good.png is a round badge: its corners are transparent, its centre is opaque.
    cairo_surface_t* image = ImageCache::shared().imageNamed("good.png");
    ASSERT_NE(image, nullptr);
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
    EXPECT_EQ(px[0], 0u);
    const int w = cairo_image_surface_get_width(image);
    const std::uint32_t centre = px[(w / 2) * (cairo_image_surface_get_stride(image) / 4) + w / 4];
    EXPECT_EQ(centre >> 24, 255u);
}

TEST(ImageCache, MissingOrDamagedImagesGiveNoImage) {
    EXPECT_EQ(ImageCache::shared().imageNamed("no-such-image.png"), nullptr);
    EXPECT_EQ(ImageCache::shared().imageNamed("../fonts.conf"), nullptr);
    const auto damaged = std::filesystem::temp_directory_path() / "lexivo-damaged.img";
    const std::string jpegStart("\xFF\xD8\xFF\xE0", 4);
    for (const std::string& bytes : {std::string("\x89PNG\r\n\x1a\nnot really"), jpegStart + "not really", jpegStart,
                                     std::string("GIF89a"), std::string()}) {
        std::ofstream(damaged, std::ios::binary) << bytes;
        EXPECT_EQ(ImageCache::decode(damaged), nullptr) << bytes.size() << " bytes";
        EXPECT_FALSE(ImageCache::declaredSize(damaged)) << bytes.size() << " bytes";
    }
    std::filesystem::remove(damaged);
}

TEST(ImageCache, AnImageIsKnownByItsContentNotItsName) {
    // The JPEG search icon under a PNG name decodes as the JPEG it is.
    const auto source = lexivo::resourcePath("search1.jpg");
    ASSERT_TRUE(source);
    const auto renamed = std::filesystem::temp_directory_path() / "lexivo-search-renamed.png";
    std::filesystem::copy_file(*source, renamed, std::filesystem::copy_options::overwrite_existing);
    const SurfacePtr image = ImageCache::decode(renamed);
    std::filesystem::remove(renamed);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(image.get()), 60);
    EXPECT_EQ(cairo_image_surface_get_format(image.get()), CAIRO_FORMAT_ARGB32);
}

namespace {

// Whether two image surfaces hold the same pixels.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return false;
    for (std::size_t y = 0; y < static_cast<std::size_t>(h); ++y)
        if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                        cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b),
                        std::size_t{4} * w) != 0)
            return false;
    return true;
}

}  // namespace

TEST(ImageCache, AScaledCopyIsMadeForEachPlacementAndKeptForItsReturn) {
    ImageCache cache;
    cairo_surface_t* icon = cache.imageNamed("lexivo.png");
    cairo_surface_t* badge = cache.imageNamed("good.png");
    ASSERT_TRUE(icon && badge);
    // In turn, as frames ask for them: each copy must show its own image at its own placement.
    const struct {
        const char* what;
        cairo_surface_t* image;
        DevicePlacement placement;
    } frames[] = {
        {"the ad icon at scale 2", icon, {68, 68, 0, 0}},
        {"the same again", icon, {68, 68, 0, 0}},
        {"at scale 3", icon, {102, 102, 0, 0}},
        {"a new size", icon, {68, 40, 0, 0}},
        {"half a pixel down", icon, {68, 68, 0, 0.5}},
        {"a third of a pixel right", icon, {68, 68, 1.0 / 3, 0}},
        {"another image at the first placement", badge, {68, 68, 0, 0}},
        {"back to the first", icon, {68, 68, 0, 0}},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.what);
        const DevicePlacement& p = frame.placement;
        cairo_surface_t* copy = cache.scaledCopy(frame.image, p);
        SurfacePtr expected(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                       static_cast<int>(std::ceil(p.offsetX + p.width)),
                                                       static_cast<int>(std::ceil(p.offsetY + p.height))));
        ContextPtr cr(cairo_create(expected.get()));
        ImageCache::paintScaled(cr.get(), frame.image, p.offsetX, p.offsetY, p.width, p.height);
        cairo_surface_flush(expected.get());
        EXPECT_TRUE(samePixels(copy, expected.get()));
    }
    EXPECT_EQ(cache.scaledCopies(), 6u) << "one copy for each placement of each image";
    // A learner's screens show a handful of images; an endless slide leaves only the latest.
    for (int step = 0; step < 100; ++step) cache.scaledCopy(icon, {68, 68, 0, step / 100.0});
    EXPECT_EQ(cache.scaledCopies(), ImageCache::kScaledCapacity);
}
