#pragma once
// Runs the application in an SDL2 window the size of the device screen (points times the
// scale, HiDPI aware). The left mouse button and touch fingers are touches, the wheel scrolls,
// keyboard text and the editing keys go to the first responder (SDL text input runs only while
// a text field is editing), Ctrl+V pastes. Focus and minimising become the application's
// life-cycle events and closing the window terminates it.
//
// The window can be resized: the screen is then drawn anew at the scale that fits the window
// (its shape kept, centred, the margin in the screen's background colour; ScreenFit), and
// input maps back to points through the same scale and offset. A touch or wheel that begins in
// the margin is ignored; a touch that began on the screen follows the pointer out of it.
//
// The loop draws only when the view model asked for it and otherwise sleeps in SDL until the
// next input event or run-loop deadline, so an idle window uses no CPU. The picture reaches the
// window through a WindowPresenter (SDL's window surface, no GPU context, by default); a window
// that was covered or moved is shown again from the last picture without drawing it anew.
// SDL2 itself is loaded only here, when a window opens (SdlLibrary).
//
// LEXIVO_EXIT_AFTER_FIRST_FRAME=1 ends the program normally once the first frame is on screen
// (the store is open and the first screen built by then), to time a launch as a whole.

#include "ui/kit/Shell.h"
#include "ui/platform/ScreenOptions.h"

namespace lexivo::platform {

class WindowShell : public Shell {
public:
    explicit WindowShell(ScreenGeometry screen);

    // 0 after the window was closed; 1 when no window can be opened (no display), said in one
    // line that points at --screenshot.
    int run(UIApplication& application) override;

private:
    ScreenGeometry screen_;
};

}  // namespace lexivo::platform
