#include "ui/kit/render/Occlusion.h"

#include "ui/kit/UIView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lexivo::render {
namespace {

// A rectangle in device pixels.
struct Box {
    double x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The renderer only translates and scales; under any other transform nothing is covered.
bool deviceMatrix(cairo_t* cr, cairo_matrix_t& m) {
    cairo_get_matrix(cr, &m);
    return m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
}

Box onDevice(const cairo_matrix_t& m, CGRect r) {
    return {m.xx * r.x + m.x0, m.yy * r.y + m.y0, m.xx * (r.x + r.width) + m.x0, m.yy * (r.y + r.height) + m.y0};
}

// Whether the clip is a set of rectangles of whole device pixels (Cairo lists it only then).
bool clipOfWholePixels(cairo_t* cr) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    const bool whole = list->status == CAIRO_STATUS_SUCCESS;
    cairo_rectangle_list_destroy(list);
    return whole;
}

bool wholePixel(double x) { return std::abs(x - std::round(x)) < 1e-9; }

// All that the view and its subviews may show, in its parent's coordinates: an empty rectangle
// when it shows nothing, nothing when that cannot be told (a transition inside turns a view
// about and draws it past its frame).
std::optional<CGRect> reach(const UIView& view) {
    if (view.isHidden() || view.presentationAlpha() <= 0) return CGRect{};
    if (view.activeTransition()) return std::nullopt;
    const CGRect frame = view.presentationFrame();
    if (view.clipsSubviews()) return frame;
    CGRect all = CGRectOffset(Occlusion::inkOf(view, {0, 0, frame.width, frame.height}), frame.x, frame.y);
    const CGRect bounds = view.bounds();
    for (const auto& child : view.subviews()) {
        const auto inner = reach(*child);
        if (!inner) return std::nullopt;
        if (inner->width <= 0 || inner->height <= 0) continue;
        all = CGRectUnion(all,
                          {inner->x + frame.x - bounds.x, inner->y + frame.y - bounds.y, inner->width, inner->height});
    }
    return all;
}

// Whether the view paints every pixel inside its rounded frame with an opaque colour.
bool paintsOpaque(const UIView& view) {
    const auto& background = view.backgroundColor();
    return !view.isHidden() && view.presentationAlpha() >= 1 && background && background->toSRGB().alpha >= 1 &&
           !view.activeTransition();
}

}  // namespace

CGRect Occlusion::inkOf(const UIView& view, CGRect rect) {
    if (view.clipsSubviews()) return rect;
    return CGRectUnion(CGRectInset(rect, -kInkMargin, -kInkMargin), view.inkBounds(rect));
}

void Occlusion::backTo(Mark mark) { covers_.resize(std::min(mark, covers_.size())); }

void Occlusion::addCovers(cairo_t* cr, const UIView& view, CGRect rect,
                          const std::vector<std::shared_ptr<UIView>>& subviews) {
    cairo_matrix_t m;
    if (subviews.empty() || !deviceMatrix(cr, m) || !clipOfWholePixels(cr)) return;
    if (view.clipsSubviews()) {
        // The view's own clip is not set yet; it must be of whole pixels as well.
        if (view.layer().cornerRadius() > 0) return;
        const Box clip = onDevice(m, rect);
        if (!wholePixel(clip.x0) || !wholePixel(clip.y0) || !wholePixel(clip.x1) || !wholePixel(clip.y1)) return;
    }
    // The subviews are drawn shifted by the bounds' origin.
    const CGRect bounds = view.bounds();
    m.x0 -= m.xx * bounds.x;
    m.y0 -= m.yy * bounds.y;
    // The last view first: the covers of the view drawn next lie on top of the stack.
    for (std::size_t i = subviews.size(); i-- > 0;) {
        const UIView& subview = *subviews[i];
        if (!paintsOpaque(subview)) continue;
        const CGRect f = subview.presentationFrame();
        const double r =
            std::clamp(subview.layer().cornerRadius(), 0.0, std::max(0.0, std::min(f.width, f.height) / 2));
        // A rounded frame covers a cross: the full width without the corners' rows and the full
        // height without their columns.
        for (const CGRect band :
             {CGRect{f.x, f.y + r, f.width, f.height - 2 * r}, CGRect{f.x + r, f.y, f.width - 2 * r, f.height}}) {
            const Box b = onDevice(m, band);
            const Cover cover{static_cast<int>(std::ceil(b.x0)), static_cast<int>(std::ceil(b.y0)),
                              static_cast<int>(std::floor(b.x1)), static_cast<int>(std::floor(b.y1)), i};
            if (cover.x1 > cover.x0 && cover.y1 > cover.y0) covers_.push_back(cover);
            if (r <= 0) break;
        }
    }
}

void Occlusion::drawing(Mark mark, std::size_t index) {
    while (covers_.size() > mark && covers_.back().index <= index) covers_.pop_back();
}

bool Occlusion::hides(cairo_t* cr, CGRect rect) const {
    cairo_matrix_t m;
    if (covers_.empty() || !deviceMatrix(cr, m)) return false;
    Box b = onDevice(m, rect);
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    const Box clip = onDevice(m, {cx0, cy0, cx1 - cx0, cy1 - cy0});
    b = {std::floor(std::max(b.x0, clip.x0)), std::floor(std::max(b.y0, clip.y0)), std::ceil(std::min(b.x1, clip.x1)),
         std::ceil(std::min(b.y1, clip.y1))};
    if (b.empty()) return false;  // shows nowhere: drawing it costs nothing worth a test
    return std::any_of(covers_.begin(), covers_.end(),
                       [&](const Cover& c) { return c.x0 <= b.x0 && c.y0 <= b.y0 && b.x1 <= c.x1 && b.y1 <= c.y1; });
}

bool Occlusion::hidesView(cairo_t* cr, const UIView& view) const {
    if (covers_.empty()) return false;
    const auto all = reach(view);
    return all && hides(cr, *all);
}

std::vector<Cover> Occlusion::setAside() { return std::exchange(covers_, {}); }

}  // namespace lexivo::render
