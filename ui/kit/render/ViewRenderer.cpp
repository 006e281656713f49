#include "ui/kit/render/ViewRenderer.h"

#include "ui/kit/UIView.h"
#include "ui/kit/render/CairoPainter.h"
#include "ui/kit/render/FontLibrary.h"
#include "ui/kit/render/ImageCache.h"
#include "ui/kit/render/TurnedSide.h"

#include <algorithm>
#include <cmath>

namespace lexivo::render {
namespace {

// Whether the view, without subviews or a transition, makes at most one paint.
bool paintsAtMostOnce(const UIView& view, const CGRect& frame) {
    if (!view.subviews().empty() || view.activeTransition()) return false;
    PaintCounter counter;
    const CGRect rect{0, 0, frame.width, frame.height};
    view.drawBackground(counter, rect);
    view.draw(counter, rect);
    view.drawOverSubviews(counter, rect);
    view.drawBorder(counter, rect);
    return counter.paints() <= 1;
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
    : images_(images), text_(fonts), turnedSides_(std::make_unique<TurnedSides>()) {}

ViewRenderer::~ViewRenderer() = default;

std::size_t ViewRenderer::keptTurnedSides() const { return turnedSides_->size(); }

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

void ViewRenderer::drawView(cairo_t* cr, const UIView& view) {
    // A drawing of the whole tree begins: the flips that ended give their pictures back.
    if (depth_ == 0) turnedSides_->dropFinished();
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};

    const double alpha = view.presentationAlpha();
    if (view.isHidden() || alpha <= 0) return;
    const CGRect frame = view.presentationFrame();
    if (frame.width <= 0 || frame.height <= 0) {
        // An empty view can still show subviews that lie outside it, unless it clips.
        if (view.clipsSubviews() || view.subviews().empty()) return;
    } else if (!visibleInClip(cr, frame) && (view.clipsSubviews() || view.subviews().empty())) {
        return;  // entirely off the canvas or outside the parent's clip
    }
    if (occlusion_.hidesView(cr, view)) return;  // a view drawn later paints over all of it

    cairo_save(cr);
    cairo_translate(cr, frame.x, frame.y);
    // A faded view is drawn into a picture of its own, laid down at its alpha; one that paints
    // once (a dimming cover) lays that paint down faded instead, which looks the same.
    const bool paintsOnce = alpha < 1 && paintsAtMostOnce(view, frame);
    const bool group = alpha < 1 && !paintsOnce;
    if (group) cairo_push_group(cr);

    if (auto transition = view.activeTransition(); transition && transition->kind != UIViewTransition::None) {
        // What covers the view flat need not cover it turned.
        auto covers = occlusion_.setAside();
        drawTransition(cr, view, frame.width, frame.height);
        occlusion_.putBack(std::move(covers));
    } else {
        drawContents(cr, view, frame.width, frame.height, nullptr, paintsOnce ? alpha : 1);
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void ViewRenderer::drawContents(cairo_t* cr, const UIView& view, double width, double height,
                                const std::vector<std::shared_ptr<UIView>>* children, double opacity) {
    CairoPainter painter(cr, text_, images_, opacity);
    const CGRect rect{0, 0, width, height};
    const auto& shown = children ? *children : view.subviews();
    // The subviews' covers go in first: they may hide the view's own background and content.
    const Occlusion::Mark covers = occlusion_.mark();
    occlusion_.addCovers(cr, view, rect, shown);
    if (!occlusion_.hides(cr, rect)) view.drawBackground(painter, rect);
    painter.save();
    if (view.clipsSubviews()) painter.clip(rect, view.layer().cornerRadius());
    if (!occlusion_.hides(cr, Occlusion::inkOf(view, rect))) view.draw(painter, rect);
    drawSubviews(cr, view, shown, covers);
    view.drawOverSubviews(painter, rect);
    painter.restore();
    view.drawBorder(painter, rect);
    occlusion_.backTo(covers);
}

void ViewRenderer::drawSubviews(
    cairo_t* cr, const UIView& view,
    std::vector<std::shared_ptr<UIView>> children,  // NOLINT(performance-unnecessary-value-param)
    Occlusion::Mark covers) {
    // `children` is a copy on purpose: drawing must not outlive a child, even if the tree
    // changed while it was drawn.
    if (children.empty()) return;
    const CGRect bounds = view.bounds();
    cairo_save(cr);
    cairo_translate(cr, -bounds.x, -bounds.y);
    for (std::size_t i = 0; i < children.size(); ++i) {
        occlusion_.drawing(covers, i);
        drawView(cr, *children[i]);
    }
    cairo_restore(cr);
}

void ViewRenderer::drawTurnedSideWithCairo(cairo_t* cr, const UIView& view, const UIViewTransitionState& transition,
                                           double width, double height) {
    // Drawn anew each frame into a group, for a context the kept pictures cannot serve.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_push_group(cr);
    drawContents(cr, view, width, height, transition.showsOldSide ? &transition.oldSubviews : nullptr);
    cairo_pattern_t* side = cairo_pop_group(cr);
    cairo_restore(cr);
    layDownWithCairo(cr, side, transition.kind, transition.progress, width, height);
    cairo_pattern_destroy(side);
}

void ViewRenderer::drawTransition(cairo_t* cr, const UIView& view, double width, double height) {
    const auto transition = *view.activeTransition();
    const bool oldSide = transition.showsOldSide;

    // The content to show: the view with its old subviews before the turn, its current ones after.
    auto content = [&] { drawContents(cr, view, width, height, oldSide ? &transition.oldSubviews : nullptr); };

    switch (transition.kind) {
        case UIViewTransition::FlipFromTop:
        case UIViewTransition::FlipFromBottom:
        case UIViewTransition::FlipFromLeft:
        case UIViewTransition::FlipFromRight: {
            // The side is drawn flat into a picture of its own once, which each frame lays down
            // turned.
            const auto& subviews = oldSide ? transition.oldSubviews : view.subviews();
            TurnedSide* side = nullptr;
            if (auto key = TurnedSideKey::make(cr, transition, width, height, subviews))
                side = turnedSides_->side(view, std::move(*key), [&](cairo_t* flat) {
                    drawContents(flat, view, width, height, oldSide ? &transition.oldSubviews : nullptr);
                });
            if (side) side->layDown(cr, transition.kind, transition.progress);
            else drawTurnedSideWithCairo(cr, view, transition, width, height);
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
