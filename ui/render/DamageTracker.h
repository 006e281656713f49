#pragma once
// Finds where a window's picture must be drawn anew since its last frame, so that a caret blink
// or a clock tick redraws a few hundred pixels instead of the whole screen.
//
// Each frame the tracker is given the list of what shows (ShownViews, the one the renderer then
// draws from) and compares it with the last frame's: for every view that shows, where its
// drawing lands on the window (clipped by its ancestors), its content version
// (UIView::setNeedsDisplay), the alpha it is drawn with, the transitions it is drawn in and the
// sibling drawn before it. A view whose place in the list differs from the last frame's, a view
// that appeared and one that went all give their old and new places as damage. Changes of
// frame, alpha, visibility, order and subviews are therefore found without any view reporting
// them; only a change of what a view draws inside its frame needs setNeedsDisplay.
//
// A view that clips and scrolls (its bounds origin moves by whole pixels) while nothing else
// about it changes gives a move of its pixels instead, and only the strip scrolled into sight
// and what changed inside it to draw.
//
//     DamageTracker tracker;
//     tracker.changes(ShownViews(*window));          // the first call: the whole window
//     label->setText("12:04");
//     auto damage = tracker.changes(ShownViews(*window)).rects;   // the label's place

#include "ui/kit/CGGeometry.h"
#include "ui/render/ShownViews.h"

#include <cstdint>
#include <vector>

namespace lexivo::render {

class DamageTracker {
public:
    // Pixels of the kept picture that are shown again elsewhere: after a scroll, the part of
    // the scrolled view's content still in sight is moved, not drawn. The pixels of `area`
    // (root coordinates, points) take the ones `by` further on: a pixel at p gets the one at
    // p + by. `by` is a whole number of pixels.
    struct Move {
        CGRect area;
        CGPoint by;
        bool operator==(const Move&) const = default;
    };
    // Moves first, then the rectangles (root coordinates, points) to draw again, few and
    // disjoint enough to draw each view once.
    struct Damage {
        std::vector<Move> moves;
        std::vector<CGRect> rects;
        bool empty() const { return moves.empty() && rects.empty(); }
    };

    // What changed since the last call, for a picture of `pixelsPerPoint`. The first call after
    // construction or forget() gives the root's whole frame.
    Damage changes(const ShownViews& shown, double pixelsPerPoint = 1);
    // The same for the tree as it shows now.
    Damage changes(const UIView& root, double pixelsPerPoint = 1);
    // Makes the next changes() give the whole root (the picture was lost or redrawn whole).
    void forget();

    // The largest number of rectangles changes() gives; more are joined.
    static constexpr std::size_t maximumRectangles = 8;

private:
    // Grows `rects` (joined) to take in whole every rounded view they cover in part.
    void takeInRoundedViews(std::vector<CGRect>& rects) const;

    // This frame's views and the last frame's.
    std::vector<ShownView> seen_, last_;
    bool whole_ = true;
};

// The rectangles joined until no two overlap or lie so close that one rectangle around both
// costs little more than the two, and at most `limit` remain. Empty rectangles are dropped.
std::vector<CGRect> joinRectangles(std::vector<CGRect> rects, std::size_t limit);

}  // namespace lexivo::render
