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

    cairo_save(cr);
    cairo_translate(cr, frame.x, frame.y);
    const bool group = alpha < 1;
    if (group) cairo_push_group(cr);

    if (auto transition = view.activeTransition(); transition && transition->kind != UIViewTransition::None)
        drawTransition(cr, view, frame.width, frame.height);
    else drawContents(cr, view, frame.width, frame.height);

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void ViewRenderer::drawContents(cairo_t* cr, const UIView& view, double width, double height,
                                const std::vector<std::shared_ptr<UIView>>* children) {
    CairoPainter painter(cr, text_, images_);
    const CGRect rect{0, 0, width, height};
    view.drawBackground(painter, rect);
    painter.save();
    if (view.clipsSubviews()) painter.clip(rect, view.layer().cornerRadius());
    view.draw(painter, rect);
    drawSubviews(cr, view, children ? *children : view.subviews());
    view.drawOverSubviews(painter, rect);
    painter.restore();
    view.drawBorder(painter, rect);
}

void ViewRenderer::drawSubviews(
    cairo_t* cr, const UIView& view,
    std::vector<std::shared_ptr<UIView>> children) {  // NOLINT(performance-unnecessary-value-param)
    // `children` is a copy on purpose: drawing must not outlive a child, even if the tree
    // changed while it was drawn.
    if (children.empty()) return;
    const CGRect bounds = view.bounds();
    cairo_save(cr);
    cairo_translate(cr, -bounds.x, -bounds.y);
    for (const auto& child : children) drawView(cr, *child);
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
