/*
 * Turns a touch's window position into a view's own coordinates.
 */
#include "ui/kit/UITouch.h"

#include "ui/kit/UIView.h"

namespace lexivo {

CGPoint UITouch::locationInView(const UIView& view) const {
    return view.convertPointFromView(locationInWindow, nullptr);
}

}  // namespace lexivo
