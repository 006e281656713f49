#pragma once
// What runs the application: the SDL window shell or the headless shell (ui/platform).
// main() installs one before calling UIApplicationMain; the shell sets the screen size, calls
// app.finishLaunching(), then drives the run loop and hands input to app.window() until the
// end, when it calls app.terminate() and returns the exit status.

#include <memory>

namespace lexivo {

class UIApplication;

class Shell {
public:
    virtual ~Shell() = default;
    virtual int run(UIApplication& application) = 0;

    // The shell UIApplicationMain will run; returns the previous one.
    static std::unique_ptr<Shell> install(std::unique_ptr<Shell> shell);
    static std::unique_ptr<Shell> take();
};

}  // namespace lexivo
