#include "ui/render/FlipPerspective.h"

#include <algorithm>
#include <cmath>

namespace lexivo::render {

bool isFlip(UIViewTransition kind) {
    return kind == UIViewTransition::FlipFromTop || kind == UIViewTransition::FlipFromBottom ||
           kind == UIViewTransition::FlipFromLeft || kind == UIViewTransition::FlipFromRight;
}

FlipPerspective::FlipPerspective(UIViewTransition kind, double progress, double width, double height) {
    // The view turns half a revolution about its middle line and is seen in perspective: the
    // edge that leads the turn comes towards the viewer and widens, the other recedes. The old
    // side turns from flat to edge-on, the new one from edge-on to flat, so the angle of the side
    // being drawn runs over -90 to 90 degrees.
    vertical = kind == UIViewTransition::FlipFromTop || kind == UIViewTransition::FlipFromBottom;
    const bool leadsWithFarEnd = kind == UIViewTransition::FlipFromBottom || kind == UIViewTransition::FlipFromRight;
    const double angle = (progress < 0.5 ? progress : progress - 1) * M_PI;
    cosine = std::cos(angle);
    towardsViewer = (leadsWithFarEnd ? 1 : -1) * std::sin(angle);
    length = vertical ? height : width;
    breadth = vertical ? width : height;
    middle = length / 2;
    centre = breadth / 2;
    eye = eyeDistance * std::max(width, height);
    // Shading deepens as the side turns away from the light.
    shade = maxShade * (1 - std::abs(cosine));
}

}  // namespace lexivo::render
