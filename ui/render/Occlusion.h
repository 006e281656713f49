#pragma once
// What views drawn later will paint over: the renderer skips a view, or a view's own background
// and content, that lies wholly under the opaque background of a view drawn after it (a study
// panel over the main screen, the word table over the letter grid). Every pixel such a view
// would set is set again, to an opaque colour, before the frame is done, so leaving it out
// changes nothing in the picture.
//
// Which views paint opaque, and all that a view and its subviews may show, come from the
// frame's list of what shows (ShownViews); the covers themselves depend on the context drawn
// in, its scale and clip. Covers are kept in device pixels, whole pixels only, for views drawn
// where the clip is a set of whole pixels: an anti-aliased edge, of a cover or of a clip it is
// drawn in, mixes the colours under it and covers nothing.

#include "ui/kit/CGGeometry.h"
#include "ui/render/ShownViews.h"

#include <cairo.h>

#include <cstddef>
#include <vector>

namespace lexivo::render {

// Whole device pixels that a view drawn later paints with an opaque colour.
struct Cover {
    int x0, y0, x1, y1;
    std::size_t index;  // of the view among its siblings that show
};

class Occlusion {
public:
    // A rectangle in device pixels.
    struct Box {
        double x0, y0, x1, y1;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // A position on the stack of covers, to go back to.
    using Mark = std::size_t;
    Mark mark() const { return covers_.size(); }
    void backTo(Mark mark);

    // Adds the covers of the subviews of the view at place `view` of the list, about to be
    // drawn in turn; `rect` is the view's rectangle in the context's user space, where its own
    // content is drawn. Only where the clip the subviews are drawn in is made of whole pixels.
    // Before the subview at index i (among those that show) is drawn, drawing(mark, i) takes
    // the covers of it and of those before it off again: a view hides only what is drawn
    // before it.
    void addCovers(cairo_t* cr, const ShownViews& shown, std::size_t view, CGRect rect);
    void drawing(Mark mark, std::size_t index);

    // Whether the rectangle (in user space), as far as it lies inside the clip, is under a cover.
    bool hides(cairo_t* cr, CGRect rect) const;
    // Whether all that the view and its subviews may show (they are drawn in the context's
    // user space) is under a cover.
    bool hidesView(cairo_t* cr, const ShownView& view) const;

    // Takes every cover away (a view drawn turned shows its content elsewhere than flat), and
    // puts them back.
    std::vector<Cover> setAside();
    void putBack(std::vector<Cover> covers) { covers_ = std::move(covers); }

private:
    // How deep into see-through subviews covers are looked for.
    static constexpr int kCoverDepth = 3;
    // Adds the covers of the subview at place `at`, drawn as sibling `index` under the matrix
    // `m`, inside the device box `clip`; a see-through one adds those of what it holds.
    void addCoversOf(const ShownViews& shown, std::size_t at, std::size_t index, const cairo_matrix_t& m,
                     const Box& clip, int depth);

    std::vector<Cover> covers_;
    std::vector<std::size_t> subviews_;  // addCovers' list of places, kept for its memory
};

}  // namespace lexivo::render
