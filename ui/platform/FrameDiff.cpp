/*
 * Narrows the comparison in steps: a whole row is compared at once, and only a row that differs is
 * scanned from both ends for its changed columns. These widen the range of their band, and the
 * finished band is joined to the last rectangle or starts a new one.
 */
#include "ui/platform/FrameDiff.h"

#include <algorithm>
#include <cstring>

namespace lexivo::platform {
namespace {

constexpr std::uint32_t kColour = 0x00FFFFFF;

std::uint32_t pixelAt(const std::uint8_t* row, int x) {
    std::uint32_t value;
    // Copied rather than read through a cast pointer, so the row need not be aligned for 32-bit
    // access.
    std::memcpy(&value, row + 4 * static_cast<std::size_t>(x), sizeof value);
    return value & kColour;
}

// The first and last columns where two rows differ; false when they are the same.
bool rowDifference(const std::uint8_t* a, const std::uint8_t* b, int width, int& first, int& last) {
    int x = 0;
    while (x < width && pixelAt(a, x) == pixelAt(b, x)) ++x;
    if (x == width) return false;
    // Needs no lower bound: column x is known to differ, so the scan stops there at the latest.
    int y = width - 1;
    while (pixelAt(a, y) == pixelAt(b, y)) --y;
    first = x;
    last = y;
    return true;
}

}  // namespace

std::vector<PixelRect> changedRectangles(const std::uint8_t* shown, int shownStride, const std::uint8_t* next,
                                         int nextStride, int width, int height, int bandHeight) {
    std::vector<PixelRect> rects;
    if (!shown || !next || width <= 0 || height <= 0) return rects;
    // A step of zero or less would keep the loop below from advancing.
    bandHeight = std::max(1, bandHeight);
    const auto byteWidth = 4 * static_cast<std::size_t>(width);
    for (int top = 0; top < height; top += bandHeight) {
        const int bottom = std::min(height, top + bandHeight);
        int left = width, right = -1;
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* a = shown + static_cast<std::size_t>(y) * shownStride;
            const std::uint8_t* b = next + static_cast<std::size_t>(y) * nextStride;
            if (std::memcmp(a, b, byteWidth) == 0) continue;  // the usual case, and the quick one
            int first = 0, last = 0;
            // The row comparison includes the fourth byte, so rows can differ there and still
            // match in colour.
            if (!rowDifference(a, b, width, first, last)) continue;
            left = std::min(left, first);
            right = std::max(right, last);
        }
        if (right < 0) continue;
        PixelRect band{left, top, right - left + 1, bottom - top};
        // With bands of 32, {10, 0, 5, 32} followed by {40, 32, 10, 32} becomes {10, 0, 40, 64}.
        if (!rects.empty() && rects.back().y + rects.back().h == top) {
            PixelRect& above = rects.back();
            const int x0 = std::min(above.x, band.x);
            const int x1 = std::max(above.x + above.w, band.x + band.w);
            above = {x0, above.y, x1 - x0, bottom - above.y};
        } else {
            rects.push_back(band);
        }
    }
    return rects;
}

}  // namespace lexivo::platform
