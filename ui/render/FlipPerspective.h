#pragma once
// The geometry of a flip: a view turning half a revolution about its middle line, seen in
// perspective. Plain arithmetic, no drawing: the damage tracker asks it how far a turning view
// reaches, the turned side's drawing where each row goes.

#include "ui/kit/UIView.h"

namespace lexivo::render {

// The geometry of the turn: where each point of the side is shown and how wide.
struct FlipPerspective {
    // A flipping view is seen from this many times its longer side away (a touch of
    // perspective), darkens by up to this much as it turns edge-on, and shows as a line this
    // many points thick when edge-on.
    static constexpr double eyeDistance = 3;
    static constexpr double maxShade = 0.3;
    static constexpr double edgeWidth = 1;

    FlipPerspective(UIViewTransition kind, double progress, double width, double height);

    bool vertical;           // turns about the horizontal middle line (a flip from the top or bottom)
    double length, breadth;  // across the turning axis, along it
    double middle, centre;   // half of each
    double eye;              // the viewer's distance
    double cosine;           // of the side's angle
    double towardsViewer;    // how much nearer a point one unit past the middle line comes
    double shade;            // the darkening, 0 when flat

    // Where a point of the side at `along` (from the middle line) is shown, and how wide.
    double projected(double along) const { return along * cosine * eye / (eye - along * towardsViewer); }
    double widening(double along) const { return eye / (eye - along * towardsViewer); }
    // The inverse of `projected`: which point of the side shows at `shown`.
    double source(double shown) const { return shown * eye / (cosine * eye + shown * towardsViewer); }
    double top() const { return projected(-middle); }
    double bottom() const { return projected(middle); }
    // Too thin to show: the side is drawn as a line of edgeWidth along the middle.
    bool edgeOn() const { return bottom() - top() < edgeWidth; }
};

// Whether a transition is one of the four flips.
bool isFlip(UIViewTransition kind);

}  // namespace lexivo::render
