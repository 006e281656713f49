#pragma once
// Measures and draws text with Pango in points. Laying out text is the costly part of a frame,
// so finished layouts are kept in a small least-recently-used cache keyed by everything that
// shapes them (text, font, size, width, alignment, truncation, lines): a screen that did not
// change redraws without laying out anything again.

#include "ui/render/CairoHandles.h"

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lexivo::render {

class FontLibrary;

enum class TextAlign { Left, Center, Right, Justified };
// Where the ellipsis goes when a line does not fit; None lets it run past the box.
enum class Truncation { None, Head, Middle, Tail };

struct TextStyle {
    std::string family = "Lexivo UI";
    double size = 17;  // points
    TextAlign align = TextAlign::Left;
    Truncation truncation = Truncation::Tail;
    int maxLines = 1;  // 0: as many lines as the words need
};

struct TextSize {
    double width = 0;
    double height = 0;
};

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied) alpha, 0 to 1
};

class TextPainter {
public:
    explicit TextPainter(FontLibrary& fonts, std::size_t cacheCapacity = 1024);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The size the text takes when laid out `width` points wide (a negative width: unbounded).
    TextSize measure(std::string_view text, const TextStyle& style, double width = -1);

    // Draws the text in the box (points, in the context's current coordinates), aligned
    // horizontally as the style says and centred vertically, as a label does.
    void draw(cairo_t* cr, std::string_view text, const TextStyle& style, double x, double y, double width,
              double height, Rgba color);

    // The layout draw() would use, held for the caller (a view that keeps it between frames),
    // and the drawing of such a layout in a box of that height.
    GObjectPtr<PangoLayout> sharedLayout(std::string_view text, const TextStyle& style, double width);
    void drawLayout(cairo_t* cr, PangoLayout* layout, double x, double y, double height, Rgba color);

    // The caret's offset from the box's left edge after the first `byteIndex` bytes of the text.
    double caretOffset(std::string_view text, const TextStyle& style, double width, std::size_t byteIndex);

    // The height of one line of the style's font (the caret's height).
    double lineHeight(const TextStyle& style);

    std::size_t cachedLayouts() const { return lru_.size(); }

private:
    PangoLayout* layoutFor(std::string_view text, const TextStyle& style, double width);
    GObjectPtr<PangoLayout> makeLayout(std::string_view text, const TextStyle& style, double width) const;

    FontLibrary& fonts_;
    std::size_t capacity_;
    using Entry = std::pair<std::string, GObjectPtr<PangoLayout>>;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace lexivo::render
