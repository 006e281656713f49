/*
 * Turns a text and its style into Pango layouts, and measures, draws or places a caret from them.
 * The measuring, drawing and caret calls reach their layout through layoutFor, which finds it by
 * key in a list ordered by last use or has makeLayout build it. Points become Pango units on the
 * way in and are divided back on the way out. The pointer layoutFor returns is borrowed from the
 * cache, and a later lookup may evict it; sharedLayout hands out a reference that lasts.
 */
#include "ui/render/TextPainter.h"

#include "ui/render/FontLibrary.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace lexivo::render {
namespace {

PangoAlignment pangoAlignment(TextAlign align) {
    switch (align) {
        case TextAlign::Center: return PANGO_ALIGN_CENTER;
        case TextAlign::Right: return PANGO_ALIGN_RIGHT;
        default: return PANGO_ALIGN_LEFT;
    }
}

PangoEllipsizeMode pangoEllipsis(Truncation truncation) {
    switch (truncation) {
        case Truncation::Head: return PANGO_ELLIPSIZE_START;
        case Truncation::Middle: return PANGO_ELLIPSIZE_MIDDLE;
        case Truncation::Tail: return PANGO_ELLIPSIZE_END;
        default: return PANGO_ELLIPSIZE_NONE;
    }
}

int pangoUnits(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }

// Whatever makeLayout reads must be in the key, or two different layouts would share an entry.
// Sizes and widths are rounded as the layout rounds them, and negative widths all become -1. The
// text goes last, so its bytes cannot run into another field. "Ag" in the default style,
// unbounded, has the fields "Lexivo UI", 17408 (17 * 1024), -1, 031 and "Ag".
std::string cacheKey(std::string_view text, const TextStyle& style, double width) {
    std::string key;
    key.reserve(text.size() + style.family.size() + 48);
    key += style.family;
    key += '\x1f';
    key += std::to_string(pangoUnits(style.size));
    key += '\x1f';
    key += std::to_string(width < 0 ? -1 : pangoUnits(width));
    key += '\x1f';
    key += static_cast<char>('0' + static_cast<int>(style.align));
    key += static_cast<char>('0' + static_cast<int>(style.truncation));
    key += std::to_string(style.maxLines);
    key += '\x1f';
    key += text;
    return key;
}

}  // namespace

// At least one entry is kept, because layoutFor returns the front of the list after evicting from
// its back.
TextPainter::TextPainter(FontLibrary& fonts, std::size_t cacheCapacity)
    : fonts_(fonts), capacity_(cacheCapacity ? cacheCapacity : 1) {}

TextPainter::~TextPainter() = default;

GObjectPtr<PangoLayout> TextPainter::makeLayout(std::string_view text, const TextStyle& style, double width) const {
    GObjectPtr<PangoLayout> layout(pango_layout_new(fonts_.context()));
    PangoLayout* l = layout.get();

    // Text from outside (a paste, a file) may be damaged; Pango needs valid UTF-8.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    pango_layout_set_text(l, valid, -1);
    g_free(valid);

    FontDescriptionPtr desc(pango_font_description_new());
    pango_font_description_set_family(desc.get(), style.family.c_str());
    // Absolute, so that the font map's resolution does not scale it; a size of zero or less
    // becomes one unit.
    pango_font_description_set_absolute_size(desc.get(), std::max(1, pangoUnits(style.size)));
    pango_layout_set_font_description(l, desc.get());

    pango_layout_set_alignment(l, pangoAlignment(style.align));
    pango_layout_set_justify(l, style.align == TextAlign::Justified);
    if (width >= 0) pango_layout_set_width(l, pangoUnits(width));
    if (style.maxLines == 1) {
        pango_layout_set_single_paragraph_mode(l, TRUE);
        pango_layout_set_height(l, -1);
    } else {
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        // A negative height counts lines per paragraph, and matters when ellipsizing: 3 passes -3,
        // while 0 passes a count so large that the text can wrap freely. Left at Pango's default
        // of -1, it would be cut to one line.
        pango_layout_set_height(l, style.maxLines > 1 ? -style.maxLines : -1000000);
    }
    if (width >= 0) pango_layout_set_ellipsize(l, pangoEllipsis(style.truncation));
    return layout;
}

PangoLayout* TextPainter::layoutFor(std::string_view text, const TextStyle& style, double width) {
    std::string key = cacheKey(text, style, width);
    if (auto found = index_.find(key); found != index_.end()) {
        // Splicing moves the node without invalidating the iterator held in index_.
        lru_.splice(lru_.begin(), lru_, found->second);
        return found->second->second.get();
    }
    lru_.emplace_front(std::move(key), makeLayout(text, style, width));
    index_.emplace(lru_.front().first, lru_.begin());
    if (lru_.size() > capacity_) {
        // The index entry goes first, as its key is read from the node about to be destroyed.
        index_.erase(lru_.back().first);
        lru_.pop_back();
    }
    return lru_.front().second.get();
}

TextSize TextPainter::measure(std::string_view text, const TextStyle& style, double width) {
    PangoRectangle logical;
    pango_layout_get_extents(layoutFor(text, style, width), nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}

void TextPainter::draw(cairo_t* cr, std::string_view text, const TextStyle& style, double x, double y, double width,
                       double height, Rgba color) {
    if (text.empty() || color.a <= 0) return;
    drawLayout(cr, layoutFor(text, style, width), x, y, height, color);
}

GObjectPtr<PangoLayout> TextPainter::sharedLayout(std::string_view text, const TextStyle& style, double width) {
    PangoLayout* layout = layoutFor(text, style, width);
    // The cache keeps its own reference, so eviction does not free the caller's layout.
    g_object_ref(layout);
    return GObjectPtr<PangoLayout>(layout);
}

void TextPainter::drawLayout(cairo_t* cr, PangoLayout* layout, double x, double y, double height, Rgba color) {
    if (color.a <= 0) return;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double textHeight = static_cast<double>(logical.height) / PANGO_SCALE;
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    // Text 20 high in a box of 44 starts 12 down; taller text sticks out equally above and below.
    cairo_move_to(cr, x, y + (height - textHeight) / 2);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

double TextPainter::caretOffset(std::string_view text, const TextStyle& style, double width, std::size_t byteIndex) {
    PangoLayout* layout = layoutFor(text, style, width);
    // The layout holds the text made valid; damaged input can differ in length, so clamp.
    const int length = static_cast<int>(std::string_view(pango_layout_get_text(layout)).size());
    // Limited before the cast, so a huge index cannot overflow int; past the end means the caret
    // after the last character.
    const int index = std::min(static_cast<int>(std::min<std::size_t>(byteIndex, INT32_MAX)), length);
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout, index, &strong, nullptr);
    return static_cast<double>(strong.x) / PANGO_SCALE;
}

double TextPainter::lineHeight(const TextStyle& style) {
    TextStyle oneLine = style;
    oneLine.maxLines = 1;
    return measure("Ag", oneLine).height;
}

}  // namespace lexivo::render
