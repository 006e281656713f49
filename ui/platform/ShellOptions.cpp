#include "ui/platform/ShellOptions.h"

#include "ui/platform/HeadlessShell.h"
#include "ui/platform/ReplayScript.h"
#include "ui/platform/WindowShell.h"

#include <CLI/CLI.hpp>

#include "support/AtomicFile.h"

namespace lexivo::platform {

namespace {

// An empty file name would otherwise read as the option left out, and open a window.
std::string emptyFileName(const std::string& name) { return name.empty() ? "the file name is empty" : ""; }

// A picture goes only where a regular file is or may be made: a folder, a link, a device or a
// FIFO there is a bad argument, refused before anything runs.
std::string pictureFileProblem(const std::string& name) { return outputFileProblem(name).value_or(""); }

}  // namespace

void ShellOptions::addTo(CLI::App& app) {
    screen.addTo(app);
    app.add_option("--screenshot", screenshot,
                   "Render the screen after start-up (and after --replay) to a PNG file, without a display, then exit")
        ->option_text("FILE.png")
        ->check(pictureFileProblem);
    app.add_option("--replay", replay,
                   "Play a script of input events (tap, drag, type, key, paste, wait, screenshot) without a display")
        ->option_text("FILE")
        ->check(emptyFileName);
}

std::unique_ptr<Shell> ShellOptions::makeShell() const {
    const ScreenGeometry geometry = screen.resolve();
    if (!headless()) return std::make_unique<WindowShell>(geometry);
    std::optional<ReplayScript> script;
    if (!replay.empty()) script = ReplayScript::load(replay);
    std::optional<std::filesystem::path> file;
    if (!screenshot.empty()) file = screenshot;
    return std::make_unique<HeadlessShell>(geometry, std::move(script), std::move(file));
}

Expected<> ShellOptions::installShell() const {
    try {
        Shell::install(makeShell());
    } catch (const std::runtime_error& e) {
        return failure(e.what());
    }
    return {};
}

}  // namespace lexivo::platform
