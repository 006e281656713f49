#pragma once
// One line of text, vertically centred in the label's bounds, cut with an ellipsis when it
// is too long. Labels take no touches (they let them through to what lies beneath).

#include "ui/kit/NSText.h"
#include "ui/kit/Painter.h"
#include "ui/kit/UIFont.h"
#include "ui/kit/UIView.h"

#include <string>

namespace lexivo {

class UILabel : public UIView {
public:
    UILabel();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const UIFont& font() const { return font_; }
    void setFont(const UIFont& font);
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(const UIColor& color);
    // Natural (left to right here) until set.
    NSTextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode);

    void draw(Painter& painter, CGRect rect) const override;
    CGRect drawingBounds(CGRect rect) const override;

private:
    std::string text_;
    UIFont font_ = UIFont::systemFont();
    UIColor textColor_ = UIColor::blackColor();
    NSTextAlignment textAlignment_ = NSTextAlignment::Natural;
    NSLineBreakMode lineBreakMode_ = NSLineBreakMode::TruncatingTail;
    // The text laid out by the last draw, until something that shapes it changes.
    mutable TextLayoutCache layout_;
};

}  // namespace lexivo
