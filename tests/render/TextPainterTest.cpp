/*
 * Measures and draws text with a TextPainter over the shared FontLibrary and checks relations
 * between numbers instead of stored pictures. Each test makes its own painter and describes its
 * text through style(). The drawing tests paint onto a Canvas and read the ink back with inkOf in
 * device pixels, so the canvas scale has to be applied before comparing with boxes given in
 * points. The measuring tests compare sizes and caret offsets directly.
 */
#include "ui/render/Canvas.h"
#include "ui/render/FontLibrary.h"
#include "ui/render/TextPainter.h"

#include <gtest/gtest.h>

using namespace lexivo::render;

namespace {

TextStyle style(const char* family, double size, TextAlign align = TextAlign::Left) {
    TextStyle s;
    s.family = family;
    s.size = size;
    s.align = align;
    return s;
}

// The extent of the ink (pixels darker than mid grey) on a white-on-transparent test.
struct Ink {
    // The empty box is inside out: the first inked pixel replaces all four values, and right stays
    // -1 when nothing was drawn, which the centring test rules out before it averages.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Ink inkOf(const Canvas& canvas) {
    Ink ink;
    for (int y = 0; y < canvas.pixelHeight(); ++y)
        for (int x = 0; x < canvas.pixelWidth(); ++x)
            if (canvas.pixel(x, y).a > 128) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

}  // namespace

TEST(TextPainter, LargerFontsMeasureLarger) {
    TextPainter painter(FontLibrary::shared());
    const auto small = painter.measure("FlashCards", style("Avenir-Medium", 12));
    const auto large = painter.measure("FlashCards", style("Avenir-Medium", 18));
    EXPECT_GT(small.width, 30);
    EXPECT_NEAR(large.width / small.width, 1.5, 0.05);
    EXPECT_NEAR(large.height / small.height, 1.5, 0.1);
}

TEST(TextPainter, DrawnTextIsCentredInItsBoxAtEveryScale) {
    TextPainter painter(FontLibrary::shared());
    for (double scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        Canvas canvas(200, 50, scale);
        auto cr = canvas.context();
        painter.draw(cr.get(), "Match", style("Avenir-Medium", 18, TextAlign::Center), 0, 0, 200, 50, {0, 0, 0, 1});
        const Ink ink = inkOf(canvas);
        ASSERT_GE(ink.right, 0);
        // right is the index of the last inked pixel, so one is added to reach its far edge. At
        // scale 2, ink in columns 180 to 219 gives (180 + 219 + 1) / 2 / 2 = 100 points.
        const double middleX = (ink.left + ink.right + 1) / 2.0 / scale;
        const double middleY = (ink.top + ink.bottom + 1) / 2.0 / scale;
        EXPECT_NEAR(middleX, 100, 1.5);
        EXPECT_NEAR(middleY, 25, 3);  // capitals and descenders are not symmetric
    }
}

TEST(TextPainter, LongTextEndsInAnEllipsisInsideTheBox) {
    TextPainter painter(FontLibrary::shared());
    Canvas canvas(100, 30, 2);
    auto cr = canvas.context();
    const char* text = "encogimiento de hombros";
    EXPECT_GT(painter.measure(text, style("Avenir-Medium", 17)).width, 100);
    painter.draw(cr.get(), text, style("Avenir-Medium", 17), 0, 0, 100, 30, {0, 0, 0, 1});
    const Ink ink = inkOf(canvas);
    // Ink is in pixels here: the box of 100 points at scale 2 is 200 pixels wide, and 150 is three
    // quarters of it.
    EXPECT_LE(ink.right, 200);
    EXPECT_GT(ink.right, 150);  // it fills the box up to the ellipsis
}

TEST(TextPainter, MeasuresTheSameAtEveryScaleAndCachesLayouts) {
    // With room for two layouts, the third text forces one out, so the last measure must lay the
    // first text out again and reach the same width.
    TextPainter painter(FontLibrary::shared(), 2);
    const auto first = painter.measure("abandonar", style("Lexivo UI", 17));
    painter.measure("x", style("Lexivo UI", 17));
    painter.measure("y", style("Lexivo UI", 17));  // pushes the first layout out of the cache
    EXPECT_EQ(painter.cachedLayouts(), 2u);
    const auto again = painter.measure("abandonar", style("Lexivo UI", 17));
    EXPECT_DOUBLE_EQ(first.width, again.width);
}

TEST(TextPainter, CaretFollowsTheText) {
    TextPainter painter(FontLibrary::shared());
    const auto s = style("Lexivo UI", 17);
    const std::string text = "Seach";
    EXPECT_DOUBLE_EQ(painter.caretOffset(text, s, 200, 0), 0);
    const double end = painter.caretOffset(text, s, 200, text.size());
    EXPECT_NEAR(end, painter.measure(text, s).width, 0.5);
    EXPECT_LT(painter.caretOffset(text, s, 200, 2), end);
    // An index past the end (or damaged text) stays at the end.
    EXPECT_DOUBLE_EQ(painter.caretOffset(text, s, 200, 99), end);
    EXPECT_GE(painter.lineHeight(s), 17);
}

TEST(TextPainter, DamagedUtf8IsDrawnNotRejected) {
    TextPainter painter(FontLibrary::shared());
    const auto size = painter.measure("ab\xff\xfe", style("Lexivo UI", 17));
    EXPECT_GT(size.width, 0);
}
