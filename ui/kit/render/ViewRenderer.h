#pragma once
// Draws a view tree with Cairo and Pango, in points, at whatever scale the context has.
//
// Each view draws itself in its own coordinates and the renderer translates and clips for each
// child: the background (with the layer's rounded corners), the view's own content (a label's
// text, an image, a text field's text and caret), the subviews (clipped to the rounded bounds
// when the view clips), a button's pressed shade, and the layer border on top. Views are drawn
// as they are at this moment of the run loop: a sliding panel at its presentation frame, a
// fading view at its presentation alpha, a flipping view turned about its middle line in
// perspective, with its old content until the turn is half done.

#include "ui/kit/UIColor.h"
#include "ui/kit/UIFont.h"
#include "ui/kit/render/Canvas.h"
#include "ui/kit/render/TextPainter.h"

#include <memory>
#include <optional>
#include <vector>

namespace lexivo {
class UIView;
class UILabel;
class UIImageView;
class UITextField;
class UIButton;
}  // namespace lexivo

namespace lexivo::render {

class FontLibrary;
class ImageCache;

class ViewRenderer {
public:
    // The colour of the text caret (the platform's tint blue) and how much a pressed button darkens.
    static constexpr Rgba caretColor{0.0, 122 / 255.0, 1.0, 1.0};
    static constexpr double pressedShade = 0.18;
    static constexpr double caretWidth = 2;

    ViewRenderer();
    ViewRenderer(FontLibrary& fonts, ImageCache& images);

    // Clears the canvas to `background` (transparent when none) and draws the tree with the
    // root at its frame's origin.
    void render(const UIView& root, Canvas& canvas, std::optional<UIColor> background = std::nullopt);

    // Draws a view in its parent's coordinates.
    void drawView(cairo_t* cr, const UIView& view);

    TextPainter& text() { return text_; }

    static Rgba rgba(const UIColor& color);
    // The family a toolkit font is drawn with (the system font is our neutral sans).
    static std::string familyFor(const UIFont& font);

private:
    // Draws the view's own content and its subviews, or `children` in their place (the old
    // side of a transition).
    void drawContents(cairo_t* cr, const UIView& view, double width, double height,
                      const std::vector<std::shared_ptr<UIView>>* children = nullptr);
    void drawSubviews(cairo_t* cr, const UIView& view, std::vector<std::shared_ptr<UIView>> children);
    void drawTransition(cairo_t* cr, const UIView& view, double width, double height);
    void drawLabel(cairo_t* cr, const UILabel& label, double width, double height);
    void drawImageView(cairo_t* cr, const UIImageView& imageView);
    void drawTextField(cairo_t* cr, const UITextField& field);
    void drawBorder(cairo_t* cr, const UIView& view, double width, double height);
    static bool clips(const UIView& view);

    ImageCache& images_;
    TextPainter text_;
};

}  // namespace lexivo::render
