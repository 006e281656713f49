/*
 * Turns view drawing calls into Cairo operations on one borrowed context. Shapes build a rounded
 * path, set a colour and paint; images come from the cache, scaled to device size where the matrix
 * allows it; text goes to the text painter as a style and a box. The painter's opacity is
 * multiplied into the colour of shapes and text, and applied at paint time for images. A clip or
 * translation stays in the context until the matching restore.
 */
#include "ui/render/CairoPainter.h"

#include "ui/kit/UIImage.h"
#include "ui/render/ImageCache.h"
#include "ui/render/Shapes.h"

#include <cmath>

namespace lexivo::render {
namespace {

constexpr const char* kDefaultFamily = "Lexivo UI";

TextAlign textAlign(NSTextAlignment alignment) {
    switch (alignment) {
        case NSTextAlignment::Center: return TextAlign::Center;
        case NSTextAlignment::Right: return TextAlign::Right;
        default: return TextAlign::Left;
    }
}

Truncation truncation(NSLineBreakMode mode) {
    switch (mode) {
        case NSLineBreakMode::TruncatingHead: return Truncation::Head;
        case NSLineBreakMode::TruncatingMiddle: return Truncation::Middle;
        case NSLineBreakMode::Clipping: return Truncation::None;
        default: return Truncation::Tail;
    }
}

}  // namespace

Rgba CairoPainter::rgba(const UIColor& color) {
    const auto c = color.toSRGB();
    return {c.red, c.green, c.blue, c.alpha};
}

std::string CairoPainter::familyFor(const UIFont& font) {
    if (font.isSystemFont() || font.fontName().empty()) return kDefaultFamily;
    return font.fontName();
}

TextStyle CairoPainter::styleFor(const TextAttributes& attributes) {
    TextStyle style;
    style.family = familyFor(attributes.font);
    // A zero or negative point size becomes 17, so the style carries a positive size.
    style.size = attributes.font.pointSize() > 0 ? attributes.font.pointSize() : 17;
    style.align = textAlign(attributes.alignment);
    style.truncation = truncation(attributes.lineBreakMode);
    return style;
}

void CairoPainter::setSource(const UIColor& color) {
    const Rgba c = rgba(color);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * opacity_);
}

void CairoPainter::save() { cairo_save(cr_); }
void CairoPainter::restore() { cairo_restore(cr_); }
void CairoPainter::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }

// Cairo intersects the new clip with the current one, so it can only shrink; a save() before and a
// restore() after bring the larger area back.
void CairoPainter::clip(CGRect rect, double cornerRadius) {
    roundedRectangle(cr_, rect.x, rect.y, rect.width, rect.height, cornerRadius);
    cairo_clip(cr_);
}

void CairoPainter::fill(CGRect rect, double cornerRadius, const UIColor& color) {
    roundedRectangle(cr_, rect.x, rect.y, rect.width, rect.height, cornerRadius);
    setSource(color);
    cairo_fill(cr_);
}

void CairoPainter::stroke(CGRect rect, double cornerRadius, double lineWidth, const UIColor& color) {
    roundedRectangle(cr_, rect.x, rect.y, rect.width, rect.height, cornerRadius);
    setSource(color);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

void CairoPainter::drawImage(const UIImage& image, CGRect rect) {
    cairo_surface_t* surface = image.path().empty() ? images_.imageNamed(image.name()) : images_.imageAt(image.path());
    if (!surface || rect.width <= 0 || rect.height <= 0) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) {
        // Turned or mirrored: scaled as it is drawn.
        if (opacity_ < 1) cairo_push_group(cr_);
        ImageCache::paintScaled(cr_, surface, rect.x, rect.y, rect.width, rect.height);
        if (opacity_ < 1) {
            // The group gathers the scaled image first, so the opacity is applied once to the
            // finished result.
            cairo_pop_group_to_source(cr_);
            cairo_paint_with_alpha(cr_, opacity_);
        }
        return;
    }
    // The image scaled once for where it lands on the device, laid down pixel for pixel.
    const double x = m.xx * rect.x + m.x0, y = m.yy * rect.y + m.y0;
    // The whole part places the copy and the fraction is scaled into it: at scale 2 with no
    // offset, x = 10.25 lands at 20.5, giving left 20 and fraction 0.5. With floor the fraction
    // stays non-negative for positions off the top or left: -0.5 gives -1 and 0.5.
    const double left = std::floor(x), top = std::floor(y);
    cairo_surface_t* copy = images_.scaledCopy(surface, {m.xx * rect.width, m.yy * rect.height, x - left, y - top});
    cairo_save(cr_);
    // This must come before the source is set, because Cairo fixes a source to the matrix in force
    // at that moment. The clip is not affected.
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, copy, left, top);
    if (opacity_ < 1) cairo_paint_with_alpha(cr_, opacity_);
    else cairo_paint(cr_);
    cairo_restore(cr_);
}

namespace {

// A view's kept layout: valid for the text painter that made it and the width it was made for.
struct KeptLayout {
    const TextPainter* painter;
    double width;
    GObjectPtr<PangoLayout> layout;
};

}  // namespace

void CairoPainter::drawText(std::string_view text, const TextAttributes& attributes, CGRect box, const UIColor& color,
                            TextLayoutCache* cache) {
    Rgba c = rgba(color);
    c.a *= opacity_;
    if (!cache) {
        text_.draw(cr_, text, styleFor(attributes), box.x, box.y, box.width, box.height, c);
        return;
    }
    // The cast is unchecked, so nothing but a KeptLayout may be stored in this cache. Text, font
    // and alignment are not compared below, so the cache must be emptied when they change.
    auto kept = std::static_pointer_cast<KeptLayout>(cache->kept());
    if (!kept || kept->painter != &text_ || kept->width != box.width) {
        kept = std::make_shared<KeptLayout>(
            KeptLayout{&text_, box.width, text_.sharedLayout(text, styleFor(attributes), box.width)});
        cache->kept() = kept;
    }
    text_.drawLayout(cr_, kept->layout.get(), box.x, box.y, box.height, c);
}

double CairoPainter::textOffset(std::string_view text, const UIFont& font, std::size_t byteIndex) {
    // Clipping maps to no truncation, so the style asks for no ellipsis that could shift the
    // offset.
    return text_.caretOffset(text, styleFor({font, NSTextAlignment::Left, NSLineBreakMode::Clipping}), -1, byteIndex);
}

double CairoPainter::lineHeight(const UIFont& font) { return text_.lineHeight(styleFor({font})); }

}  // namespace lexivo::render
