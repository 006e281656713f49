#pragma once
// The command-line options that choose how the application runs, and the shell they choose:
//
//   --device NAME, --size WxH, --scale N   the screen (see ScreenOptions)
//   --screenshot FILE.png                  no window: render after start-up (and the replay), exit
//   --replay FILE                          no window: play an input script (see ReplayScript)
//
// Without --screenshot and --replay the application opens a window (WindowShell); with either
// it runs headless on a manual clock (HeadlessShell). In main():
//
//     platform::ShellOptions shellOptions;
//     shellOptions.addTo(app);                       // before app.parse(...)
//     ...
//     if (auto error = shellOptions.installShell()) {
//         std::cerr << "lexivo: " << *error << '\n';
//         return 2;
//     }
//     return UIApplicationMain(argc, argv, std::nullopt, "AppDelegate");

#include "support/Expected.h"
#include "ui/kit/Shell.h"
#include "ui/platform/ScreenOptions.h"

#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace lexivo::platform {

class ShellOptions {
public:
    void addTo(CLI::App& app);

    // The shell for the parsed options. Throws ScreenOptionError or ReplayError (both
    // std::runtime_error with a one-line message) for a bad option or replay script.
    std::unique_ptr<Shell> makeShell() const;

    // Installs the shell with Shell::install; on a bad option or script installs nothing and
    // fails with the one-line message (the program then exits with status 2).
    Expected<> installShell() const;

    bool headless() const { return !screenshot.empty() || !replay.empty(); }

    ScreenOptions screen;
    std::string screenshot;
    std::string replay;
};

}  // namespace lexivo::platform
