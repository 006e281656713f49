#pragma once
// Draws a view tree with Cairo and Pango, in points, at whatever scale the context has.
//
// Each view draws itself in its own coordinates on a CairoPainter (see UIView's drawing
// methods); the renderer goes through the frame's list of what shows (ShownViews, made once per
// frame and read by the damage tracker as well), translates and clips for each child, and
// applies alpha and transitions. It decides nothing about what shows: it knows no kind of
// view, draws the views the list names, and leaves out what the list says a view drawn later
// covers with an opaque background (see Occlusion) and what lies outside the clip it draws in
// (the damaged part of a kept picture). Views are drawn
// as they are at this moment of the run loop: a sliding panel at its presentation frame, a
// fading view at its presentation alpha, a flipping view turned about its middle line in
// perspective, with its old content until the turn is half done (see TurnedSide).

#include "ui/kit/UIColor.h"
#include "ui/render/Canvas.h"
#include "ui/render/Occlusion.h"
#include "ui/render/ShownViews.h"
#include "ui/render/TextPainter.h"

#include <memory>
#include <optional>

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

    // Draws a view in its parent's coordinates, as it shows now.
    void drawView(cairo_t* cr, const UIView& view);
    // Draws the list of what shows, made this frame, with its root in its parent's coordinates.
    void draw(cairo_t* cr, const ShownViews& shown);

    TextPainter& text() { return text_; }
    // How many flipping sides are kept drawn (freed once their transition ended).
    std::size_t keptTurnedSides() const;
    // How many sides of views that turn over (UIView::turnsOver) are drawn ahead of their turn.
    std::size_t sidesDrawnAhead() const;

    // Draws ahead the sides that views that turn over show now, or that their turn brings up:
    // the main run loop calls it in its next turn after a frame that showed such a view flat or
    // began its turn (the idle moment after the frame went to the screen), but not while the
    // view is carried by an animation of a view it lies in (a panel sliding away).
    void drawSidesAhead();

private:
    // The view at place i of the list being drawn, in its parent's coordinates.
    void drawShown(cairo_t* cr, std::size_t i);
    // Draws the view's own content and the subviews that show with it (the old side of a
    // transition in place of its subviews while that shows).
    // `opacity` below 1 fades each paint of a view that paints once (see CairoPainter).
    void drawContents(cairo_t* cr, std::size_t i, double opacity = 1);
    void drawSubviews(cairo_t* cr, std::size_t i, Occlusion::Mark covers);
    void drawTransition(cairo_t* cr, std::size_t i);
    void drawTurnedSideWithCairo(cairo_t* cr, std::size_t i, const UIViewTransitionState& transition);
    // The view at place i, one that turns over, is drawn flat: its side is drawn ahead soon
    // unless one drawn already shows the same.
    void shownFlat(cairo_t* cr, std::size_t i);
    // Has the run loop call drawSidesAhead in its next turn unless a call is waiting.
    void askForSidesAhead();
    // Draws the root of `flat` (a list of one view's tree) flat, in its own coordinates.
    void drawFlat(cairo_t* cr, const ShownViews& flat);

    ImageCache& images_;
    TextPainter text_;
    // The flipping views' sides, each drawn once per transition and side.
    std::unique_ptr<TurnedSides> turnedSides_;
    int depth_ = 0;  // of drawView calls: 0 between drawings of a tree
    Occlusion occlusion_;
    const ShownViews* shown_ = nullptr;  // the list being drawn
    // For the run loop's task that draws sides ahead: it runs only while the renderer lives,
    // and is waiting while the ticket it holds lives.
    std::shared_ptr<ViewRenderer*> self_;
    std::weak_ptr<void> aheadTicket_;
    bool drawingAhead_ = false;  // in drawFlat
};

}  // namespace lexivo::render
