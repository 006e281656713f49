#pragma once
// Plays a replay script into the running application through the same entry points the window
// shell uses for real input, on the run loop's manual clock: a tap is a touch that begins and
// ends at one instant; a drag moves once per animation frame for its duration; wait lets the
// clock run (timers fire, animations advance); screenshot writes the screen as it is.

#include "ui/platform/ReplayScript.h"
#include "ui/platform/ScreenCapture.h"

#include <functional>

namespace lexivo {
class UIApplication;
}

namespace lexivo::platform {

class ReplayPlayer {
public:
    ReplayPlayer(UIApplication& application, ScreenCapture& capture);

    // Plays every command, or those before a quit signal (QuitSignals); stops at the first that fails (a screenshot
    // that cannot be written) and fails with a one-line message naming its line.
    Expected<> play(const ReplayScript& script);
    Expected<> play(const ReplayCommand& command);
    // The line of the first command not played because of a quit signal, or 0.
    int stoppedBeforeLine() const { return stoppedBeforeLine_; }

    // Called after every command and after every animation frame that a wait or a drag lets
    // pass, where a window would draw a frame (a test that checks every frame draws there).
    // Without one, a wait lets the clock run its whole length at once.
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

private:
    void drag(const ReplayCommand& command);
    void wait(double seconds);
    void frameDone();

    UIApplication& application_;
    ScreenCapture& capture_;
    std::function<void()> frameObserver_;
    int stoppedBeforeLine_ = 0;
};

}  // namespace lexivo::platform
