// The palette, the colour conversion the renderer relies on, the metrics' defaults, and
// images and fonts by name.

#include "ui/kit/UIFont.h"
#include "ui/kit/UIImage.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace lexivo::testing {
namespace {

// Holds each tone to its exact 8-bit values, then checks that a tone is one shared object.
TEST(PaletteTest, TonesAreDisplayP3EightBitValues) {
    // The colour is held by reference, so a case refers to the shared tone itself and not to a
    // copy.
    struct Case {
        const UIColor& color;
        int r, g, b;
        double a;
    };
    const Case cases[] = {
        {ColorS::tone1(), 232, 233, 236, 1}, {ColorS::tone2(), 207, 208, 211, 1}, {ColorS::tone3(), 131, 211, 157, 0.2},
        {ColorS::tone4(), 47, 206, 87, 0.4}, {ColorS::tone5(), 229, 229, 229, 1}, {ColorS::tone6(), 244, 244, 244, 1},
        {ColorS::tone7(), 198, 230, 255, 1}, {ColorS::tone8(), 131, 211, 157, 1}, {ColorS::tone9(), 255, 228, 151, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.space(), UIColorSpace::DisplayP3) << c.color.description();
        // Dividing by 255 and multiplying back can be off in the last bit, which EXPECT_DOUBLE_EQ
        // tolerates; a value one 8-bit step away still fails.
        EXPECT_DOUBLE_EQ(c.color.red() * 255, c.r) << c.color.description();
        EXPECT_DOUBLE_EQ(c.color.green() * 255, c.g) << c.color.description();
        EXPECT_DOUBLE_EQ(c.color.blue() * 255, c.b) << c.color.description();
        EXPECT_DOUBLE_EQ(c.color.alpha(), c.a) << c.color.description();
    }
    EXPECT_EQ(ColorS::tone3().colorWithAlphaComponent(1), ColorS::tone8()) << "tone3 is tone8 at 20 %";
    // Addresses are compared, not values, so an equal colour made anew for each call would not
    // pass.
    EXPECT_EQ(&ColorS::tone8(), &ColorS::tone8()) << "made once";

    // The tint is kept out of the table above because the loop demands Display P3 of each entry.
    EXPECT_EQ(searchFieldTint().space(), UIColorSpace::SRGB);
    EXPECT_DOUBLE_EQ(searchFieldTint().blue() * 255, 137);
}

TEST(PaletteTest, DisplayP3IsConvertedToSRGBForDrawing) {
    // Grey and white are the same in both spaces; pure P3 green lies outside sRGB and clips;
    // tone8's green comes out a little stronger in sRGB.
    const SRGBComponents white = UIColor::initWithDisplayP3Red(1, 1, 1, 1).toSRGB();
    // The tolerance leaves room for rounding in the conversion; a neutral colour must otherwise
    // come through unchanged.
    EXPECT_NEAR(white.red, 1, 1e-6);
    EXPECT_NEAR(white.green, 1, 1e-6);
    EXPECT_NEAR(white.blue, 1, 1e-6);
    const SRGBComponents grey = UIColor::initWithDisplayP3Red(0.5, 0.5, 0.5, 0.3).toSRGB();
    // Both spaces share their white point and transfer curve, so equal components stay equal: 0.5
    // in, 0.5 out.
    EXPECT_NEAR(grey.red, 0.5, 1e-6);
    EXPECT_NEAR(grey.blue, 0.5, 1e-6);
    // Alpha is no part of the colour space and is compared exactly: it must pass through
    // untouched.
    EXPECT_EQ(grey.alpha, 0.3);
    const SRGBComponents green = UIColor::initWithDisplayP3Red(0, 1, 0, 1).toSRGB();
    // Before clipping, red and blue fall below 0 and green rises above 1. The exact comparisons
    // require the result to land on the limits themselves.
    EXPECT_EQ(green.red, 0);
    EXPECT_EQ(green.green, 1);
    EXPECT_EQ(green.blue, 0);
    const SRGBComponents tone8 = ColorS::tone8().toSRGB();
    // Red drops from 131 to about 101.5 while green rises from 211 to 213.5 and blue falls from
    // 157 to 152.1; drawing the P3 numbers as if they were sRGB would look paler.
    EXPECT_NEAR(tone8.red * 255, 101.5, 0.1);
    EXPECT_NEAR(tone8.green * 255, 213.5, 0.1);
    EXPECT_NEAR(tone8.blue * 255, 152.1, 0.1);
    EXPECT_EQ(UIColor::grayColor().toSRGB(), (SRGBComponents{0.5, 0.5, 0.5, 1}));
}

TEST(PaletteTest, ComponentsAreClampedIntoRange) {
    // One component lies below the range and two above it: -1 becomes 0, 2 becomes 1 and the alpha
    // of 7 becomes 1.
    const UIColor c = UIColor::initWithRed(-1, 2, 0.5, 7);
    EXPECT_EQ(c.red(), 0);
    EXPECT_EQ(c.green(), 1);
    EXPECT_EQ(c.alpha(), 1);
}

TEST(PaletteTest, ColoursRaceSafelyToTheirOneCreation) {
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<const UIColor*> seen(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &ColorS::tone4(); });
    // Joining comes before reading: it makes the threads' writes visible here.
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(ScreenMetricsTest, DefaultsUntilTheMainScreenSetsThem) {
    // The metrics are variables shared by the whole process, so values set by an earlier test have
    // to be cleared first.
    resetScreenMetrics();
    EXPECT_EQ(mainViewWidth, 370);
    EXPECT_EQ(tallScreenExtra, 0);
    EXPECT_EQ(notchOffset, 0);
}

TEST(FontTest, ByNameAndSize) {
    const UIFont f = UIFont::fontWithName("Avenir-Medium", 18);
    EXPECT_EQ(f.fontName(), "Avenir-Medium");
    EXPECT_EQ(f.pointSize(), 18);
    EXPECT_FALSE(f.isSystemFont());
    EXPECT_TRUE(UIFont().isSystemFont());
    EXPECT_EQ(UIFont().pointSize(), 17);
}

// Points the image lookup at a temporary folder for one test, then restores what the process
// shares: the environment variable, the image cache and the size provider.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("lexivo-kit-images-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Neither file holds real image data; the tests rely on the files being there and on their
        // names.
        std::ofstream(dir / "good.png") << "not really a png";
        std::ofstream(dir / "broken.png") << "x";
        // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
        // unset variable is kept as an empty string, which TearDown takes as the sign to unset it
        // again.
        previousDir = std::getenv("LEXIVO_RESOURCE_DIR") ? std::getenv("LEXIVO_RESOURCE_DIR") : "";
        ::setenv("LEXIVO_RESOURCE_DIR", dir.c_str(), 1);
        // Images are cached by name, so one loaded from another folder under the same name would
        // otherwise be returned.
        UIImage::clearCache();
    }
    void TearDown() override {
        // The provider is static and would go on answering for later tests if it stayed in place.
        UIImage::setSizeProvider(nullptr);
        if (previousDir.empty()) ::unsetenv("LEXIVO_RESOURCE_DIR");
        else ::setenv("LEXIVO_RESOURCE_DIR", previousDir.c_str(), 1);
        std::filesystem::remove_all(dir);
        UIImage::clearCache();
    }
    std::filesystem::path dir;
    std::string previousDir;
};

TEST_F(ImageTest, NamedImagesComeFromTheResourceFolderAndMissingOnesGiveNothing) {
    auto good = UIImage::imageNamed("good.png");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->path(), dir / "good.png");
    EXPECT_EQ(UIImage::imageNamed("good.png"), good) << "cached by name";
    EXPECT_FALSE(UIImage::imageNamed("missing.png"));
    EXPECT_FALSE(UIImage::imageNamed("../etc/passwd")) << "names never leave the folder";
}

TEST_F(ImageTest, TheDecoderHookGivesSizesAndRefusesWhatItCannotRead) {
    UIImage::setSizeProvider([](const std::filesystem::path& path) -> std::optional<CGSize> {
        if (path.filename() == "broken.png") return std::nullopt;
        return CGSize{30, 20};
    });
    auto good = UIImage::imageNamed("good.png");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->size(), (CGSize{30, 20}));
    EXPECT_FALSE(UIImage::imageNamed("broken.png"));
}

}  // namespace
}  // namespace lexivo::testing
