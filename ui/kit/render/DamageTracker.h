#pragma once
// Finds where a window's picture must be drawn anew since its last frame, so that a caret blink
// or a clock tick redraws a few hundred pixels instead of the whole screen.
//
// Each frame the tracker walks the tree as the renderer draws it and notes, for every view that
// shows, where its drawing lands on the window (clipped by its ancestors), its content version
// (UIView::setNeedsDisplay), the alpha it is drawn with, the transition it is drawn in and its
// place among its siblings. A view whose note differs from the last frame's, a view that
// appeared and one that went all give their old and new places as damage. Changes of frame,
// alpha, visibility, order and subviews are therefore found without any view reporting them;
// only a change of what a view draws inside its frame needs setNeedsDisplay.
//
//     DamageTracker tracker;
//     tracker.changes(*window);          // the first call: the whole window
//     label->setText("12:04");
//     auto damage = tracker.changes(*window);   // the label's place

#include "ui/kit/CGGeometry.h"

#include <cstdint>
#include <vector>

namespace lexivo {
class UIView;
}

namespace lexivo::render {

class DamageTracker {
public:
    // The rectangles of the root's coordinates (points) to draw again, few and disjoint enough
    // to draw each view once; empty when nothing changed. The first call after construction or
    // forget() returns the root's whole frame.
    std::vector<CGRect> changes(const UIView& root);
    // Makes the next changes() return the whole root (the picture was lost or redrawn whole).
    void forget();

    // The largest number of rectangles changes() returns; more are joined.
    static constexpr std::size_t maximumRectangles = 8;

private:
    // Where and how one view was drawn.
    struct Note {
        std::uint64_t serial = 0;
        std::uint64_t parentSerial = 0;
        std::size_t index = 0;  // among the siblings drawn
        CGRect ink{};           // root coordinates, clipped by the ancestors
        std::uint64_t version = 0;
        double alpha = 1;       // with the ancestors' alphas
        double transition = 0;  // a key of the transitions the view is drawn in (0: none)
        bool operator==(const Note&) const = default;
    };
    struct Place;
    void walk(const UIView& view, const Place& place);

    std::vector<Note> seen_, last_;
    bool whole_ = true;
};

// The rectangles joined until no two overlap or lie so close that one rectangle around both
// costs little more than the two, and at most `limit` remain. Empty rectangles are dropped.
std::vector<CGRect> joinRectangles(std::vector<CGRect> rects, std::size_t limit);

}  // namespace lexivo::render
