#include "ui/kit/UILabel.h"

#include "ui/kit/Painter.h"

#include <algorithm>

namespace lexivo {

// Labels let touches through, as on the platform.
UILabel::UILabel() { setUserInteractionEnabled(false); }

void UILabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    layout_.clear();
    setNeedsDisplay();
}

void UILabel::setFont(const UIFont& font) {
    font_ = font;
    layout_.clear();
    setNeedsDisplay();
}

void UILabel::setTextColor(const UIColor& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    textAlignment_ = alignment;
    layout_.clear();
    setNeedsDisplay();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    layout_.clear();
    setNeedsDisplay();
}

void UILabel::draw(Painter& painter, CGRect rect) const {
    if (text_.empty()) return;
    painter.save();
    // A clipped line stops at the label's edges; a truncated one always fits.
    if (lineBreakMode_ == NSLineBreakMode::Clipping) painter.clip(rect);
    painter.drawText(text_, {font_, textAlignment_, lineBreakMode_}, rect, textColor_, &layout_);
    painter.restore();
}

CGRect UILabel::drawingBounds(CGRect rect) const {
    if (text_.empty() || lineBreakMode_ == NSLineBreakMode::Clipping) return rect;
    // A truncated line fits the label's width, but its glyphs may lean a little past it, and a
    // line centred in a box lower than the font reaches above and below it, accents and all.
    const double size = font_.pointSize();
    const double half = std::max(rect.height / 2, size);
    return {rect.x - size / 4, rect.y + rect.height / 2 - half - size / 2, rect.width + size / 2, 2 * half + size};
}

}  // namespace lexivo
