#include "ui/kit/UILabel.h"

#include "ui/kit/NeedsDisplay.h"
#include "ui/kit/Painter.h"

namespace lexivo {

// Labels let touches through, as on the platform.
UILabel::UILabel() { setUserInteractionEnabled(false); }

void UILabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    layout_.clear();
    NeedsDisplay::set();
}

void UILabel::setFont(const UIFont& font) {
    font_ = font;
    layout_.clear();
    NeedsDisplay::set();
}

void UILabel::setTextColor(const UIColor& color) {
    textColor_ = color;
    NeedsDisplay::set();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    textAlignment_ = alignment;
    layout_.clear();
    NeedsDisplay::set();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    layout_.clear();
    NeedsDisplay::set();
}

void UILabel::draw(Painter& painter, CGRect rect) const {
    if (text_.empty()) return;
    painter.save();
    // A clipped line stops at the label's edges; a truncated one always fits.
    if (lineBreakMode_ == NSLineBreakMode::Clipping) painter.clip(rect);
    painter.drawText(text_, {font_, textAlignment_, lineBreakMode_}, rect, textColor_, &layout_);
    painter.restore();
}

}  // namespace lexivo
