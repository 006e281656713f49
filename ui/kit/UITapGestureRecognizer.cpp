/*
 * Follows one touch with a single flag: set when the touch begins, cleared by a drag, a cancel or
 * the end. The action is sent only if the flag is still set when the touch ends.
 */
#include "ui/kit/UITapGestureRecognizer.h"

#include "ui/kit/UIView.h"

#include <cmath>

namespace lexivo {

namespace {
bool near(const UITouch& touch) {
    return std::hypot(touch.locationInWindow.x - touch.startLocationInWindow.x,
                      touch.locationInWindow.y - touch.startLocationInWindow.y) <=
           UITapGestureRecognizer::allowableMovement;
}
}  // namespace

void UITapGestureRecognizer::touchesBegan(const UITouch&) { tracking_ = isEnabled() && view(); }

void UITapGestureRecognizer::touchesMoved(const UITouch& touch) {
    if (tracking_ && !near(touch)) tracking_ = false;  // a drag is no tap
}

void UITapGestureRecognizer::touchesEnded(const UITouch& touch) {
    if (!tracking_) return;
    tracking_ = false;
    UIView* v = view();
    // The distance is tested again because a touch may end far away without a move in between.
    if (!v || !near(touch) || !v->pointInside(touch.locationInView(*v))) return;
    sendAction();
}

void UITapGestureRecognizer::touchesCancelled(const UITouch&) { tracking_ = false; }

}  // namespace lexivo
