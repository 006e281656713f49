#pragma once
// One finger (or the mouse button) on the screen, as handed to the view that handles it.

#include "ui/kit/CGGeometry.h"

namespace lexivo {

class UIView;

enum class UITouchPhase { Began, Moved, Ended, Cancelled };

struct UITouch {
    CGPoint locationInWindow;
    CGPoint startLocationInWindow;
    double timestamp = 0;
    UITouchPhase phase = UITouchPhase::Began;

    // The location in the coordinates of `view` (its bounds).
    CGPoint locationInView(const UIView& view) const;
};

}  // namespace lexivo
