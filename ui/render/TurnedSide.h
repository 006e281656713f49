#pragma once
// One side of a flipping view, turned about its middle line and seen in perspective.
//
// A side is drawn flat once per transition into a picture of its own at the device's
// resolution (TurnedSide); each frame lays that picture down turned: device row by device row
// (column by column for a turn about the vertical line), each row one source row or a filtered
// run of them, widened about the centre and shaded, with a pixel loop whose cost grows with the
// card's pixels. The rows go straight over the target's pixels when it is an image clipped to
// one rectangle of whole pixels (a window frame, a screenshot, a faded group); otherwise into a
// picture of their own that one Cairo fill lays over the target, so that any clip applies.
// A card is mostly one colour: where every source row of a device row has a run of one colour,
// the filtered row has it too, and so has every device pixel sampled inside it, so such a run is
// filtered at its ends and laid down as its one sampled pixel copied (the pixels those loops
// would give). Which sides are drawn when, and in what memory, is TurnedSides' (TurnedSides.h).
//
// layDownWithCairo is the same lay-down done by Cairo, one transformed fill per device row: it
// needs no picture kept between frames and works under any transform, and serves where the
// pixel loop cannot (a rotated or mirrored context).

#include "ui/kit/UIView.h"
#include "ui/render/CairoHandles.h"
#include "ui/render/FlipPerspective.h"
#include "ui/render/PicturePool.h"
#include "ui/render/TurnedSidePixels.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lexivo::render {

// Lays the side, drawn flat into `side` (a pattern in the view's coordinates), down turned, with
// Cairo: one fill per device row.
void layDownWithCairo(cairo_t* cr, cairo_pattern_t* side, UIViewTransition kind, double progress, double width,
                      double height);

// What a side picture was drawn for; a picture serves only a lay-down with an equal key.
struct TurnedSideKey {
    std::uint64_t transition = 0;  // UIViewTransitionState::serial
    bool oldSide = false;
    double width = 0, height = 0;     // of the view, in points
    double scaleX = 0, scaleY = 0;    // device pixels per point
    double offsetX = 0, offsetY = 0;  // where the view's origin falls within its device pixel
    bool transposed = false;          // turns about the vertical line: the picture's rows are columns
    // The subviews drawn: a side whose subviews are replaced during the turn is drawn again.
    std::vector<std::weak_ptr<UIView>> subviews;

    bool operator==(const TurnedSideKey& other) const;

    // The key for drawing `view`'s side in `transition` under the context's transform, or
    // nothing when the transform is not a plain scale and translation (rotated, mirrored) or the
    // picture would be too large to keep.
    static std::optional<TurnedSideKey> make(cairo_t* cr, const UIViewTransitionState& transition, double width,
                                             double height, const std::vector<std::shared_ptr<UIView>>& subviews);
    // The key for drawing a view's side flat under the transform `m`, outside any transition (a
    // side drawn ahead of a turn, turning about the horizontal line), or nothing as above.
    static std::optional<TurnedSideKey> ahead(const cairo_matrix_t& m, double width, double height);

    // Whether a side drawn under the two keys is the same picture (for the same content).
    bool samePicture(const TurnedSideKey& other) const;
    // The pixels of the side's picture.
    std::size_t pictureSize() const;
};

class TurnedSide {
public:
    // Draws the side flat, in memory from `pool` when there is one: `draw` draws the view's
    // content in its own coordinates on the context it is given.
    TurnedSide(TurnedSideKey key, const std::function<void(cairo_t*)>& draw, PicturePool* pool = nullptr);

    const TurnedSideKey& key() const { return key_; }
    // A side drawn ahead serves a transition: the key it is kept under from now on, its picture
    // the same (samePicture).
    void serve(TurnedSideKey key) { key_ = std::move(key); }
    // The picture's memory, for the pool; the side is empty afterwards.
    std::vector<std::uint32_t> release() { return std::move(pixels_); }

    // Lays the side down over what `cr` has drawn, turned as `kind` at `progress` gives; the
    // context's transform must be the one the key was made under, up to whole device pixels.
    void layDown(cairo_t* cr, UIViewTransition kind, double progress);

    // Whether runs of one colour are laid down as one (as every pixel of them would come out):
    // on by default; tests turn it off to compare.
    static void laysRunsWhole(bool whole);

private:
    // Columns [from, to) of a row of the picture, all of one colour.
    struct Run {
        int from, to;
        bool filtered = false;  // its middle, in row_ (see filterRow)
    };
    // A run shorter than this is sampled pixel by pixel.
    static constexpr int kShortestRun = 16;

    void findRuns();
    // The runs every row weighed in weights_ has, into runs_.
    void commonRuns();
    bool filterRow(double centre, double width, double coverage);
    // Fills the middle of a run in row_ with its colour, for samples that read it.
    void fillRun(Run& run);
    // The same for the two pixels of row_ a sample of columns `column` and `column + 1` reads.
    void mendSamples(int column);

    TurnedSideKey key_;
    // The side, premultiplied ARGB, one row per device row along the turn (transposed when the
    // turn is about the vertical line).
    std::vector<std::uint32_t> pixels_;
    int rows_ = 0, columns_ = 0;
    // Per frame: the picture laid down, and one filtered source row (16-bit channels, with a
    // transparent pixel at each end) and the weights of the rows it was filtered from.
    std::vector<std::uint32_t> turned_;
    std::vector<std::uint16_t> row_;
    std::vector<turned::RowWeight> weights_;
    // Each picture row's runs of one colour (rowRuns_[r] to rowRuns_[r + 1] in pictureRuns_), and
    // per frame row those the filtered row has.
    std::vector<Run> pictureRuns_;
    std::vector<std::size_t> rowRuns_;
    std::vector<Run> runs_, shared_;
};

}  // namespace lexivo::render
