#pragma once
// Which parts of a new frame differ from the one on screen, so that the window pushes only
// those to the display: a caret blink or a changed label then costs a few hundred pixels, not
// the whole window.

#include <cstdint>
#include <vector>

namespace lexivo::platform {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// Both pictures are 32 bits a pixel, `width` x `height` pixels, rows `stride` bytes apart, and
// opaque: only the colour bytes are compared (the shown one may keep its fourth byte unset).
// The picture is looked at in bands of `bandHeight` rows; a band with a difference gives the
// rectangle from its leftmost to its rightmost changed column, and rectangles of neighbouring
// bands are joined into their bounding box. Empty when nothing changed.
std::vector<PixelRect> changedRectangles(const std::uint8_t* shown, int shownStride, const std::uint8_t* next,
                                         int nextStride, int width, int height, int bandHeight = 32);

}  // namespace lexivo::platform
