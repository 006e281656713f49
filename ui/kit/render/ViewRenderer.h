#pragma once
// Draws a view tree with Cairo and Pango, in points, at whatever scale the context has.
//
// Each view draws itself in its own coordinates on a CairoPainter (see UIView's drawing
// methods); the renderer walks the tree, translates and clips for each child, and applies
// alpha and transitions. It knows no kind of view, and leaves out what a view drawn later
// covers with an opaque background (see Occlusion). Views are drawn
// as they are at this moment of the run loop: a sliding panel at its presentation frame, a
// fading view at its presentation alpha, a flipping view turned about its middle line in
// perspective, with its old content until the turn is half done (see TurnedSide).

#include "ui/kit/UIColor.h"
#include "ui/kit/render/Canvas.h"
#include "ui/kit/render/Occlusion.h"
#include "ui/kit/render/TextPainter.h"

#include <memory>
#include <optional>
#include <vector>

namespace lexivo {
class UIView;
struct UIViewTransitionState;
}  // namespace lexivo

namespace lexivo::render {

class FontLibrary;
class ImageCache;
class TurnedSides;

class ViewRenderer {
public:
    ViewRenderer();
    ViewRenderer(FontLibrary& fonts, ImageCache& images);
    ~ViewRenderer();

    // Clears the canvas to `background` (transparent when none) and draws the tree with the
    // root at its frame's origin.
    void render(const UIView& root, Canvas& canvas, std::optional<UIColor> background = std::nullopt);

    // Draws a view in its parent's coordinates.
    void drawView(cairo_t* cr, const UIView& view);

    TextPainter& text() { return text_; }
    // How many flipping sides are kept drawn (freed once their transition ended).
    std::size_t keptTurnedSides() const;

private:
    // Draws the view's own content and its subviews, or `children` in their place (the old
    // side of a transition).
    // `opacity` below 1 fades each paint of a view that paints once (see CairoPainter).
    void drawContents(cairo_t* cr, const UIView& view, double width, double height,
                      const std::vector<std::shared_ptr<UIView>>* children = nullptr, double opacity = 1);
    void drawSubviews(cairo_t* cr, const UIView& view, std::vector<std::shared_ptr<UIView>> children,
                      Occlusion::Mark covers);
    void drawTransition(cairo_t* cr, const UIView& view, double width, double height);
    void drawTurnedSideWithCairo(cairo_t* cr, const UIView& view, const UIViewTransitionState& transition, double width,
                                 double height);

    ImageCache& images_;
    TextPainter text_;
    // The flipping views' sides, each drawn once per transition and side.
    std::unique_ptr<TurnedSides> turnedSides_;
    int depth_ = 0;  // of drawView calls: 0 between drawings of a tree
    Occlusion occlusion_;
};

}  // namespace lexivo::render
