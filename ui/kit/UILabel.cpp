#include "ui/kit/UILabel.h"

#include "ui/kit/NeedsDisplay.h"

namespace lexivo {

// Labels let touches through, as on the platform.
UILabel::UILabel() { setUserInteractionEnabled(false); }

void UILabel::setText(std::string text) {
    text_ = std::move(text);
    NeedsDisplay::set();
}

void UILabel::setFont(const UIFont& font) {
    font_ = font;
    NeedsDisplay::set();
}

void UILabel::setTextColor(const UIColor& color) {
    textColor_ = color;
    NeedsDisplay::set();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    textAlignment_ = alignment;
    NeedsDisplay::set();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    NeedsDisplay::set();
}

}  // namespace lexivo
