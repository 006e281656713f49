#pragma once
// Plays a replay script into the running application through the same entry points the window
// shell uses for real input, on the run loop's manual clock: a tap is a touch that begins and
// ends at one instant; a drag moves once per animation frame for its duration; wait lets the
// clock run (timers fire, animations advance); screenshot writes the screen as it is.

#include "ui/kit/platform/ReplayScript.h"
#include "ui/kit/platform/ScreenCapture.h"

#include <string>

namespace lexivo {
class UIApplication;
}

namespace lexivo::platform {

class ReplayPlayer {
public:
    ReplayPlayer(UIApplication& application, ScreenCapture& capture);

    // Plays every command; stops at the first that fails (a screenshot that cannot be written)
    // and returns false with a one-line message naming its line.
    bool play(const ReplayScript& script, std::string& error);
    bool play(const ReplayCommand& command, std::string& error);

private:
    void drag(const ReplayCommand& command);

    UIApplication& application_;
    ScreenCapture& capture_;
};

}  // namespace lexivo::platform
