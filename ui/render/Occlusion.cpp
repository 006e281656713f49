#include "ui/render/Occlusion.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lexivo::render {
namespace {

// The renderer only translates and scales; under any other transform nothing is covered.
bool deviceMatrix(cairo_t* cr, cairo_matrix_t& m) {
    cairo_get_matrix(cr, &m);
    return m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
}

using Box = Occlusion::Box;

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

}  // namespace

void Occlusion::backTo(Mark mark) { covers_.resize(std::min(mark, covers_.size())); }

void Occlusion::addCovers(cairo_t* cr, const ShownViews& shown, std::size_t at, CGRect rect) {
    const ShownView& view = shown[at];
    cairo_matrix_t m;
    if (view.end == at + 1 || !deviceMatrix(cr, m) || !clipOfWholePixels(cr)) return;
    if (view.clips) {
        // The view's own clip is not set yet; it must be of whole pixels as well.
        if (view.cornerRadius > 0) return;
        const Box clip = onDevice(m, rect);
        if (!wholePixel(clip.x0) || !wholePixel(clip.y0) || !wholePixel(clip.x1) || !wholePixel(clip.y1)) return;
    }
    // The subviews are drawn shifted by the bounds' origin.
    m.x0 -= m.xx * view.scroll.x;
    m.y0 -= m.yy * view.scroll.y;
    subviews_.clear();
    for (std::size_t c = at + 1; c < view.end; c = shown[c].end) subviews_.push_back(c);
    // The last view first: the covers of the view drawn next lie on top of the stack.
    const Box everywhere{-1e18, -1e18, 1e18, 1e18};
    for (std::size_t i = subviews_.size(); i-- > 0;) addCoversOf(shown, subviews_[i], i, m, everywhere, kCoverDepth);
}

void Occlusion::addCoversOf(const ShownViews& shown, std::size_t at, std::size_t index, const cairo_matrix_t& m,
                            const Box& clip, int depth) {
    const ShownView& subview = shown[at];
    const CGRect f = subview.frame;
    if (subview.paintsOpaque) {
        const double r = std::clamp(subview.cornerRadius, 0.0, std::max(0.0, std::min(f.width, f.height) / 2));
        // A rounded frame covers a cross: the full width without the corners' rows and the full
        // height without their columns.
        for (const CGRect band :
             {CGRect{f.x, f.y + r, f.width, f.height - 2 * r}, CGRect{f.x + r, f.y, f.width - 2 * r, f.height}}) {
            const Box b = onDevice(m, band);
            const Cover cover{static_cast<int>(std::ceil(std::max(b.x0, clip.x0))),
                              static_cast<int>(std::ceil(std::max(b.y0, clip.y0))),
                              static_cast<int>(std::floor(std::min(b.x1, clip.x1))),
                              static_cast<int>(std::floor(std::min(b.y1, clip.y1))), index};
            if (cover.x1 > cover.x0 && cover.y1 > cover.y0) covers_.push_back(cover);
            if (r <= 0) break;
        }
        return;
    }
    // A see-through view (a panel holding a table and its bars) covers with what it holds, as
    // long as nothing fades or turns it and it clips, if at all, to whole pixels.
    if (depth == 0 || subview.ownAlpha < 1 || subview.transitioning || subview.end == at + 1) return;
    Box inner = clip;
    if (subview.clips) {
        if (subview.cornerRadius > 0) return;
        const Box own = onDevice(m, f);
        if (!wholePixel(own.x0) || !wholePixel(own.y0) || !wholePixel(own.x1) || !wholePixel(own.y1)) return;
        inner = {std::max(clip.x0, own.x0), std::max(clip.y0, own.y0), std::min(clip.x1, own.x1),
                 std::min(clip.y1, own.y1)};
        if (inner.empty()) return;
    }
    cairo_matrix_t within = m;
    within.x0 += m.xx * (f.x - subview.scroll.x);
    within.y0 += m.yy * (f.y - subview.scroll.y);
    for (std::size_t c = at + 1; c < subview.end; c = shown[c].end)
        addCoversOf(shown, c, index, within, inner, depth - 1);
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

bool Occlusion::hidesView(cairo_t* cr, const ShownView& view) const {
    return !covers_.empty() && view.reach && hides(cr, *view.reach);
}

std::vector<Cover> Occlusion::setAside() { return std::exchange(covers_, {}); }

}  // namespace lexivo::render
