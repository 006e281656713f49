#pragma once
// What a view draws itself on: shapes, images and lines of text in the view's own coordinates
// (points, the origin at its top left). The toolkit names no drawing library; ui/render
// implements this with Cairo and Pango, for window frames and PNG files alike.
//
//     void Badge::draw(Painter& painter, CGRect rect) const {
//         painter.fill(rect, rect.height / 2, UIColor::whiteColor());
//         painter.drawText(count_, {font_, NSTextAlignment::Center}, rect, textColor_);
//     }

#include "ui/kit/CGGeometry.h"
#include "ui/kit/NSText.h"
#include "ui/kit/UIColor.h"
#include "ui/kit/UIFont.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace lexivo {

class UIImage;

// How one line of text is laid out in its box.
struct TextAttributes {
    UIFont font = UIFont::systemFont();
    NSTextAlignment alignment = NSTextAlignment::Natural;
    // Clipping lets the line run past the box (the painter's clip still applies).
    NSLineBreakMode lineBreakMode = NSLineBreakMode::TruncatingTail;
};

// Where a painter keeps one view's laid-out text between frames, so that a frame in which the
// text did not change lays nothing out. The view clears it when what shapes the text changes
// (text, font, alignment, line breaks); the painter itself checks the box's width.
class TextLayoutCache {
public:
    void clear() { kept_.reset(); }
    // The painter's own form of the layout; nothing else looks inside.
    std::shared_ptr<void>& kept() { return kept_; }

private:
    std::shared_ptr<void> kept_;
};

class Painter {
public:
    virtual ~Painter() = default;

    // The state (translation, clip) is kept on a stack.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    // Narrows the clip to the rectangle with rounded corners (the radius kept between 0 and
    // half the shorter side).
    virtual void clip(CGRect rect, double cornerRadius = 0) = 0;

    virtual void fill(CGRect rect, double cornerRadius, const UIColor& color) = 0;
    // Strokes the outline of the rounded rectangle, the line centred on it.
    virtual void stroke(CGRect rect, double cornerRadius, double lineWidth, const UIColor& color) = 0;
    // Draws the image scaled into the rectangle (nothing when it cannot be loaded).
    virtual void drawImage(const UIImage& image, CGRect rect) = 0;

    // One line of text in the box, aligned as asked and centred vertically, as a label shows
    // it. A box of negative width lets the line run unbounded from its left edge. With a
    // cache, the layout is kept there for the next frame.
    virtual void drawText(std::string_view text, const TextAttributes& attributes, CGRect box, const UIColor& color,
                          TextLayoutCache* cache = nullptr) = 0;
    // How far from the start of an unbounded line the first `byteIndex` bytes reach (a caret).
    virtual double textOffset(std::string_view text, const UIFont& font, std::size_t byteIndex) = 0;
    // The height of one line of the font.
    virtual double lineHeight(const UIFont& font) = 0;
};

}  // namespace lexivo
