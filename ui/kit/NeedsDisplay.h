#pragma once
// One program-wide "something changed" flag. Every change of the view model, every animation
// frame and every caret blink sets it; the window shell reads and clears it and draws only
// when it was set, so an idle window does no work.

namespace lexivo {

class NeedsDisplay {
public:
    static void set();
    static bool isSet();
    // Returns whether it was set, and clears it.
    static bool testAndClear();
};

}  // namespace lexivo
