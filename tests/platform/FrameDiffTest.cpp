// The rectangles the window sends to the display after a new frame: every changed pixel inside
// one of them, nothing sent when nothing changed, and the unused fourth byte of the window's
// pixels never counted as a change.
#include "ui/platform/FrameDiff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace lexivo::platform {

void PrintTo(const PixelRect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

// A small opaque picture, one 32-bit pixel per cell, rows padded as image surfaces may be.
struct Picture {
    static constexpr int kPadding = 3;
    Picture(int w, int h, std::uint32_t fill) : width(w), height(h), stride(4 * (w + kPadding)) {
        bytes.assign(static_cast<std::size_t>(stride) * h, 0xEE);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, fill);
    }
    void set(int x, int y, std::uint32_t value) { std::memcpy(&bytes[y * stride + 4 * x], &value, 4); }
    int width, height, stride;
    std::vector<std::uint8_t> bytes;
};

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kInk = 0xFF202020;

struct Change {
    int x, y;
};

TEST(FrameDiffTest, ChangedPixelsGiveTheirBandsRectangles) {
    struct Case {
        const char* what;
        std::vector<Change> changes;
        int band;
        std::vector<PixelRect> expected;
    } cases[] = {
        {"nothing changed", {}, 4, {}},
        {"one pixel", {{5, 6}}, 4, {{5, 4, 1, 4}}},
        {"the first and the last column", {{0, 1}, {19, 2}}, 4, {{0, 0, 20, 4}}},
        {"two bands apart stay apart", {{3, 0}, {7, 9}}, 4, {{3, 0, 1, 4}, {7, 8, 1, 3}}},
        {"neighbouring bands join into their bounding box", {{3, 3}, {9, 4}}, 4, {{3, 0, 7, 8}}},
        {"the last band is cut at the picture's bottom", {{2, 10}}, 4, {{2, 8, 1, 3}}},
        {"a band of one row", {{4, 2}, {6, 2}}, 1, {{4, 2, 3, 1}}},
    };
    for (const auto& c : cases) {
        Picture shown(20, 11, kWhite), next(20, 11, kWhite);
        for (const Change& change : c.changes) next.set(change.x, change.y, kInk);
        EXPECT_EQ(changedRectangles(shown.bytes.data(), shown.stride, next.bytes.data(), next.stride, 20, 11, c.band),
                  c.expected)
            << c.what;
    }
}

TEST(FrameDiffTest, TheFourthByteAndThePaddingAreNoChange) {
    Picture shown(8, 8, 0x00FFFFFF);  // as a window surface without alpha keeps white
    Picture next(8, 8, kWhite);
    next.bytes[4 * 8 + 1] = 0x11;  // padding after the first row
    EXPECT_TRUE(changedRectangles(shown.bytes.data(), shown.stride, next.bytes.data(), next.stride, 8, 8).empty());
}

TEST(FrameDiffTest, PicturesWithDifferentRowLengthsCompareByPixel) {
    Picture next(6, 4, kWhite);
    std::vector<std::uint8_t> tight(6 * 4 * 4, 0xFF);  // no padding at all
    next.set(2, 3, kInk);
    EXPECT_EQ(changedRectangles(tight.data(), 6 * 4, next.bytes.data(), next.stride, 6, 4, 2),
              (std::vector<PixelRect>{{2, 2, 1, 2}}));
}

TEST(FrameDiffTest, NoPictureOrNoSizeGivesNothing) {
    Picture a(4, 4, kWhite);
    EXPECT_TRUE(changedRectangles(nullptr, a.stride, a.bytes.data(), a.stride, 4, 4).empty());
    EXPECT_TRUE(changedRectangles(a.bytes.data(), a.stride, a.bytes.data(), a.stride, 0, 4).empty());
    EXPECT_TRUE(changedRectangles(a.bytes.data(), a.stride, a.bytes.data(), a.stride, 4, 4, 0).empty());
}

}  // namespace
}  // namespace lexivo::platform
