#include "ui/render/ViewRenderer.h"

#include "ui/kit/RunLoop.h"
#include "ui/kit/UIView.h"
#include "ui/render/CairoPainter.h"
#include "ui/render/FontLibrary.h"
#include "ui/render/ImageCache.h"
#include "ui/render/TurnedSide.h"
#include "ui/render/TurnedSides.h"

#include <algorithm>
#include <cmath>

namespace lexivo::render {
namespace {

// Whether the view, without subviews or a transition, makes at most one paint.
bool paintsAtMostOnce(const UIView& view, const ShownView& shown) {
    if (!view.subviews().empty() || shown.transitioning) return false;
    PaintCounter counter;
    const CGRect rect{0, 0, shown.frame.width, shown.frame.height};
    view.drawBackground(counter, rect);
    view.draw(counter, rect);
    view.drawOverSubviews(counter, rect);
    view.drawBorder(counter, rect);
    return counter.paints() <= 1;
}

// The list being drawn, for a drawing (of the tree, or inside a drawing of a side); the depth
// counts the drawings under way.
class ListBeingDrawn {
public:
    ListBeingDrawn(int& depth, const ShownViews*& list, const ShownViews& drawn)
        : depth_(depth), list_(list), outer_(list) {
        ++depth_;
        list_ = &drawn;
    }
    ~ListBeingDrawn() {
        --depth_;
        list_ = outer_;
    }
    ListBeingDrawn(const ListBeingDrawn&) = delete;
    ListBeingDrawn& operator=(const ListBeingDrawn&) = delete;

private:
    int& depth_;
    const ShownViews*& list_;
    const ShownViews* outer_;
};

// Whether a view moves with an animation of a view it lies in.
bool carriedByAnimation(const UIView& view) {
    for (const UIView* up = view.superview(); up; up = up->superview())
        if (up->isAnimating()) return true;
    return false;
}

// Whether a rectangle in user space can show inside the current clip at all.
bool visibleInClip(cairo_t* cr, const CGRect& frame) {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return frame.x < x2 && frame.y < y2 && frame.x + frame.width > x1 && frame.y + frame.height > y1;
}

}  // namespace

ViewRenderer::ViewRenderer() : ViewRenderer(FontLibrary::shared(), ImageCache::shared()) {}

ViewRenderer::ViewRenderer(FontLibrary& fonts, ImageCache& images)
    : images_(images),
      text_(fonts),
      turnedSides_(std::make_unique<TurnedSides>()),
      self_(std::make_shared<ViewRenderer*>(this)) {}

ViewRenderer::~ViewRenderer() = default;

std::size_t ViewRenderer::keptTurnedSides() const { return turnedSides_->size(); }

std::size_t ViewRenderer::sidesDrawnAhead() const { return turnedSides_->keptAhead(); }

void ViewRenderer::render(const UIView& root, Canvas& canvas, std::optional<UIColor> background) {
    canvas.clear();
    auto cr = canvas.context();
    if (background) {
        const auto c = CairoPainter::rgba(*background);
        cairo_set_source_rgba(cr.get(), c.r, c.g, c.b, c.a);
        cairo_paint(cr.get());
    }
    drawView(cr.get(), root);
    cairo_surface_flush(canvas.surface());
}

void ViewRenderer::drawView(cairo_t* cr, const UIView& view) { draw(cr, ShownViews(view)); }

void ViewRenderer::draw(cairo_t* cr, const ShownViews& shown) {
    // A drawing of the whole tree begins: the flips that ended give their pictures back.
    if (depth_ == 0) turnedSides_->dropFinished();
    const ListBeingDrawn drawing(depth_, shown_, shown);
    if (!shown.empty()) drawShown(cr, 0);
}

void ViewRenderer::drawShown(cairo_t* cr, std::size_t i) {
    const ShownView& shown = (*shown_)[i];
    const UIView& view = shown_->view(i);
    const CGRect frame = shown.frame;
    if (frame.width <= 0 || frame.height <= 0) {
        // An empty view can still show subviews that lie outside it, unless it clips.
        if (shown.withinFrame) return;
    } else if (shown.withinFrame && !visibleInClip(cr, frame)) {
        return;  // entirely off the canvas or outside the clip drawn in
    }
    if (occlusion_.hidesView(cr, shown)) return;  // a view drawn later paints over all of it

    cairo_save(cr);
    cairo_translate(cr, frame.x, frame.y);
    // A faded view is drawn into a picture of its own, laid down at its alpha; one that paints
    // once (a dimming cover) lays that paint down faded instead, which looks the same.
    const double alpha = shown.ownAlpha;
    const bool paintsOnce = alpha < 1 && paintsAtMostOnce(view, shown);
    const bool group = alpha < 1 && !paintsOnce;
    if (group) cairo_push_group(cr);

    if (shown_->turning(i)) {
        // What covers the view flat need not cover it turned.
        auto covers = occlusion_.setAside();
        drawTransition(cr, i);
        occlusion_.putBack(std::move(covers));
    } else {
        // Shown on the screen flat, not inside a side drawn ahead.
        if (view.turnsOver() && shown.transition.kind == UIViewTransition::None && !drawingAhead_) shownFlat(cr, i);
        drawContents(cr, i, paintsOnce ? alpha : 1);
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void ViewRenderer::drawContents(cairo_t* cr, std::size_t i, double opacity) {
    const ShownView& shown = (*shown_)[i];
    const UIView& view = shown_->view(i);
    CairoPainter painter(cr, text_, images_, opacity);
    const CGRect rect{0, 0, shown.frame.width, shown.frame.height};
    // The subviews' covers go in first: they may hide the view's own background and content.
    const Occlusion::Mark covers = occlusion_.mark();
    occlusion_.addCovers(cr, *shown_, i, rect);
    if (!occlusion_.hides(cr, rect)) view.drawBackground(painter, rect);
    painter.save();
    if (shown.clips) painter.clip(rect, view.layer().cornerRadius());
    if (!occlusion_.hides(cr, shown.ownInk)) view.draw(painter, rect);
    drawSubviews(cr, i, covers);
    view.drawOverSubviews(painter, rect);
    painter.restore();
    view.drawBorder(painter, rect);
    occlusion_.backTo(covers);
}

void ViewRenderer::drawSubviews(cairo_t* cr, std::size_t i, Occlusion::Mark covers) {
    const ShownView& shown = (*shown_)[i];
    if (shown.end == i + 1) return;
    cairo_save(cr);
    cairo_translate(cr, -shown.scroll.x, -shown.scroll.y);
    std::size_t index = 0;
    for (std::size_t child = i + 1; child < shown.end; child = (*shown_)[child].end) {
        occlusion_.drawing(covers, index++);
        drawShown(cr, child);
    }
    cairo_restore(cr);
}

void ViewRenderer::shownFlat(cairo_t* cr, std::size_t i) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const auto key = TurnedSideKey::ahead(m, (*shown_)[i].frame.width, (*shown_)[i].frame.height);
    const auto signature = FlatSignature::of(*shown_, i);
    if (key && signature && turnedSides_->shownFlat(shown_->view(i), *key, *signature)) askForSidesAhead();
}

void ViewRenderer::askForSidesAhead() {
    if (!aheadTicket_.expired()) return;  // asked for already
    auto ticket = std::make_shared<char>();
    aheadTicket_ = ticket;
    RunLoop::main().post([self = std::weak_ptr<ViewRenderer*>(self_), ticket] {
        if (const auto renderer = self.lock()) (*renderer)->drawSidesAhead();
    });
}

void ViewRenderer::drawSidesAhead() {
    if (depth_ != 0) return;  // never inside a drawing
    for (const auto& wanted : turnedSides_->wantedAhead()) {
        const UIView& view = *wanted.view;
        if (carriedByAnimation(view)) continue;  // asked for again by the frames that move it
        // As it shows flat, or will once its turn is over.
        ShownViews flat;
        flat.takeFlat(view);
        if (flat.empty()) continue;
        auto signature = FlatSignature::of(flat, 0);
        if (!signature) continue;
        turnedSides_->drawAhead(view, wanted.key, std::move(*signature), [&](cairo_t* cr) { drawFlat(cr, flat); });
    }
}

void ViewRenderer::drawFlat(cairo_t* cr, const ShownViews& flat) {
    const ListBeingDrawn drawing(depth_, shown_, flat);
    drawingAhead_ = true;
    // Drawn as a turning side is: nothing outside it covers it.
    auto covers = occlusion_.setAside();
    drawContents(cr, 0);
    occlusion_.putBack(std::move(covers));
    drawingAhead_ = false;
}

void ViewRenderer::drawTurnedSideWithCairo(cairo_t* cr, std::size_t i, const UIViewTransitionState& transition) {
    const double width = (*shown_)[i].frame.width, height = (*shown_)[i].frame.height;
    // Drawn anew each frame into a group, for a context the kept pictures cannot serve.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_push_group(cr);
    drawContents(cr, i);
    cairo_pattern_t* side = cairo_pop_group(cr);
    cairo_restore(cr);
    layDownWithCairo(cr, side, transition.kind, transition.progress, width, height);
    cairo_pattern_destroy(side);
}

void ViewRenderer::drawTransition(cairo_t* cr, std::size_t i) {
    const UIViewTransitionState& transition = *shown_->turning(i);
    const UIView& view = shown_->view(i);
    const double width = (*shown_)[i].frame.width, height = (*shown_)[i].frame.height;
    const bool oldSide = transition.showsOldSide;

    // The content to show: the view with its old subviews before the turn, its current ones
    // after (the list names the ones that show).
    auto content = [&] { drawContents(cr, i); };

    switch (transition.kind) {
        case UIViewTransition::FlipFromTop:
        case UIViewTransition::FlipFromBottom:
        case UIViewTransition::FlipFromLeft:
        case UIViewTransition::FlipFromRight: {
            // The side is drawn flat into a picture of its own once, which each frame lays down
            // turned.
            const auto& subviews = oldSide ? transition.oldSubviews : view.subviews();
            TurnedSide* side = nullptr;
            if (auto key = TurnedSideKey::make(cr, transition, width, height, subviews)) {
                // A side drawn ahead serves when the view shows what it showed then.
                const auto signature = view.turnsOver() ? FlatSignature::of(*shown_, i) : std::nullopt;
                const auto flatKey = *key;
                side =
                    turnedSides_->side(view, std::move(*key), signature, [&](cairo_t* flat) { drawContents(flat, i); });
                // The side coming up is drawn between this frame and the next.
                if (view.turnsOver() && oldSide && turnedSides_->turning(view, flatKey)) askForSidesAhead();
            }
            if (side) side->layDown(cr, transition.kind, transition.progress);
            else drawTurnedSideWithCairo(cr, i, transition);
            return;
        }
        case UIViewTransition::CrossDissolve: {
            const double p = std::clamp(transition.progress, 0.0, 1.0);
            cairo_push_group(cr);
            content();
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, oldSide ? 1 - p : p);
            return;
        }
        default: content(); return;
    }
}

}  // namespace lexivo::render
