#pragma once
// Finds where a window's picture must be drawn anew since its last frame, so that a caret blink
// or a clock tick redraws a few hundred pixels instead of the whole screen.
//
// Each frame the tracker walks the tree as the renderer draws it and notes, for every view that
// shows, where its drawing lands on the window (clipped by its ancestors), its content version
// (UIView::setNeedsDisplay), the alpha it is drawn with, the transition it is drawn in and the
// sibling drawn before it. A view whose note differs from the last frame's, a view that
// appeared and one that went all give their old and new places as damage. Changes of frame,
// alpha, visibility, order and subviews are therefore found without any view reporting them;
// only a change of what a view draws inside its frame needs setNeedsDisplay.
//
// A view that clips and scrolls (its bounds origin moves by whole pixels) while nothing else
// about it changes gives a move of its pixels instead, and only the strip scrolled into sight
// and what changed inside it to draw.
//
//     DamageTracker tracker;
//     tracker.changes(*window);          // the first call: the whole window
//     label->setText("12:04");
//     auto damage = tracker.changes(*window).rects;   // the label's place

#include "ui/kit/CGGeometry.h"

#include <cstdint>
#include <vector>

namespace lexivo {
class UIView;
}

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
    Damage changes(const UIView& root, double pixelsPerPoint = 1);
    // Makes the next changes() give the whole root (the picture was lost or redrawn whole).
    void forget();

    // The largest number of rectangles changes() gives; more are joined.
    static constexpr std::size_t maximumRectangles = 8;

private:
    // Where and how one view was drawn.
    struct Note {
        std::uint64_t serial = 0;
        std::uint64_t parentSerial = 0;
        // The sibling drawn just before it (0: none): a change of order redraws the view, and a
        // sibling added or gone elsewhere leaves it be (a list recycling its rows).
        std::uint64_t below = 0;
        CGRect ink{};  // root coordinates, clipped by the ancestors
        // The nearest ancestor that clips (0: none), and the ink unclipped in that ancestor's
        // content coordinates, which its scrolling does not change.
        std::uint64_t owner = 0;
        CGRect inOwner{};
        CGPoint scroll{};  // the bounds origin
        std::uint64_t version = 0;
        double alpha = 1;       // with the ancestors' alphas
        double transition = 0;  // a key of the transitions the view is drawn in (0: none)
        // Whether the view covers its rectangle with one opaque colour, unbordered, so that
        // nothing under it shows but at its rounded corners (a scroll of it can move its pixels).
        bool opaque = false;
        double cornerRadius = 0;
        // Bookkeeping of this frame's walk, not compared: the place in drawing order of the
        // view, of its owner, and the place after its last descendant.
        std::size_t order = 0, ownerOrder = 0, end = 0;
    };
    struct Place;
    void walk(const UIView& view, const Place& place);
    // Grows `rects` (joined) to take in whole every rounded view they cover in part.
    void takeInRoundedViews(std::vector<CGRect>& rects) const;

    std::vector<Note> seen_, last_;
    bool whole_ = true;
};

// The rectangles joined until no two overlap or lie so close that one rectangle around both
// costs little more than the two, and at most `limit` remain. Empty rectangles are dropped.
std::vector<CGRect> joinRectangles(std::vector<CGRect> rects, std::size_t limit);

}  // namespace lexivo::render
