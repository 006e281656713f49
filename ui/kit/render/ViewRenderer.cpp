#include "ui/kit/render/ViewRenderer.h"

#include "ui/kit/UIView.h"
#include "ui/kit/render/CairoPainter.h"
#include "ui/kit/render/FontLibrary.h"
#include "ui/kit/render/ImageCache.h"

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

// A flipping view is seen from this many times its longer side away (a touch of perspective),
// darkens by up to this much as it turns edge-on, and shows as a line this many points thick
// when edge-on.
constexpr double flipEyeDistance = 3;
constexpr double flipShade = 0.3;
constexpr double flipEdgeWidth = 1;

// Lays one side of a flipping view, drawn flat into `side`, down at the angle `progress` gives.
void drawTurnedSide(cairo_t* cr, cairo_pattern_t* side, UIViewTransition kind, double progress, double width,
                    double height) {
    // The view turns half a revolution about its middle line (horizontal for a flip from the
    // top or bottom, vertical for one from the left or right) and is seen in perspective: the
    // edge that leads the turn comes towards the viewer and widens, the other recedes. The old
    // side turns from flat to edge-on, the new one from edge-on to flat, so the angle of the side
    // being drawn runs over -90 to 90 degrees.
    const bool vertical = kind == UIViewTransition::FlipFromTop || kind == UIViewTransition::FlipFromBottom;
    const bool leadsWithFarEnd = kind == UIViewTransition::FlipFromBottom || kind == UIViewTransition::FlipFromRight;
    const double angle = (progress < 0.5 ? progress : progress - 1) * M_PI;
    const double cosine = std::cos(angle);
    // How much nearer to the viewer a point one unit past the middle line (towards the bottom or
    // right edge) comes.
    const double towardsViewer = (leadsWithFarEnd ? 1 : -1) * std::sin(angle);

    const double length = vertical ? height : width;   // across the turning axis
    const double breadth = vertical ? width : height;  // along it
    const double middle = length / 2, centre = breadth / 2;
    const double eye = flipEyeDistance * std::max(width, height);
    // Shading deepens as the side turns away from the light.
    const double shade = flipShade * (1 - std::abs(cosine));

    // Where a point of the side at `along` (from the middle line) is drawn, and how wide.
    auto projected = [&](double along) { return along * cosine * eye / (eye - along * towardsViewer); };
    auto widening = [&](double along) { return eye / (eye - along * towardsViewer); };
    // The inverse of `projected`: which point of the side shows at `shown`.
    auto source = [&](double shown) { return shown * eye / (cosine * eye + shown * towardsViewer); };

    // One band of the side, [s0, s1] along, is laid at [d0, d1], widened by `k` about the centre.
    auto layBand = [&](double s0, double s1, double d0, double d1, double k) {
        const double g = (d1 - d0) / (s1 - s0);
        cairo_matrix_t band;
        if (vertical) cairo_matrix_init(&band, k, 0, 0, g, centre * (1 - k), middle + d0 - (s0 + middle) * g);
        else cairo_matrix_init(&band, g, 0, 0, k, middle + d0 - (s0 + middle) * g, centre * (1 - k));
        cairo_save(cr);
        cairo_transform(cr, &band);
        if (vertical) cairo_rectangle(cr, 0, s0 + middle, breadth, s1 - s0);
        else cairo_rectangle(cr, s0 + middle, 0, s1 - s0, breadth);
        cairo_set_source(cr, side);
        cairo_fill_preserve(cr);
        if (shade > 0) {
            cairo_set_source_rgba(cr, 0, 0, 0, shade);
            cairo_clip(cr);
            cairo_mask(cr, side);
        }
        cairo_restore(cr);
    };

    const double top = projected(-middle), bottom = projected(middle);
    if (bottom - top < flipEdgeWidth) {
        // Edge-on: the side shows as a line along the middle.
        layBand(-middle, middle, -flipEdgeWidth / 2, flipEdgeWidth / 2, 1);
        return;
    }

    // Band by band, one device pixel each, so that neighbouring bands meet without a seam.
    // The renderer only ever translates and scales, so device rows are user rows scaled.
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    const double scale = vertical ? device.yy : device.xx;
    const double origin = (vertical ? device.y0 : device.x0) + middle * scale;  // the middle line on the device
    if (!(scale > 0)) return;
    const double first = std::floor(origin + top * scale), last = std::ceil(origin + bottom * scale);
    for (double pixel = first; pixel < last; ++pixel) {
        const double d0 = std::max(top, (pixel - origin) / scale);
        const double d1 = std::min(bottom, (pixel + 1 - origin) / scale);
        if (d1 <= d0) continue;
        const double s0 = std::max(-middle, source(d0)), s1 = std::min(middle, source(d1));
        if (s1 <= s0) continue;
        layBand(s0, s1, d0, d1, widening((s0 + s1) / 2));
    }
}

}  // namespace

ViewRenderer::ViewRenderer() : ViewRenderer(FontLibrary::shared(), ImageCache::shared()) {}

ViewRenderer::ViewRenderer(FontLibrary& fonts, ImageCache& images) : images_(images), text_(fonts) {}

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
    if (!occlusion_.hides(cr, view.clipsSubviews() ? rect : Occlusion::inkOf(rect))) view.draw(painter, rect);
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
            // The side is drawn flat into a picture of its own, which is then laid down turned.
            cairo_save(cr);
            cairo_rectangle(cr, 0, 0, width, height);
            cairo_clip(cr);
            cairo_push_group(cr);
            content();
            cairo_pattern_t* side = cairo_pop_group(cr);
            cairo_restore(cr);
            drawTurnedSide(cr, side, transition.kind, transition.progress, width, height);
            cairo_pattern_destroy(side);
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
