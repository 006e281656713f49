/*
 * Runs the application with no window, on a manual clock that starts at 0. Launch comes first,
 * then the optional replay and the optional final screenshot, which draw through one capture; the
 * exit code is 1 if either fails.
 */
#include "ui/kit/platform/HeadlessShell.h"

#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIScreen.h"
#include "ui/kit/platform/ReplayPlayer.h"
#include "ui/kit/platform/ScreenCapture.h"
#include "ui/kit/render/ImageCache.h"

#include <iostream>

namespace lexivo::platform {

HeadlessShell::HeadlessShell(ScreenGeometry screen, std::optional<ReplayScript> replay,
                             std::optional<std::filesystem::path> screenshot)
    : screen_(screen), replay_(std::move(replay)), screenshot_(std::move(screenshot)) {}

int HeadlessShell::run(UIApplication& application) {
    const double scale = screen_.scale.value_or(defaultScale);
    RunLoop& loop = RunLoop::main();
    // The clock, screen size and scale are set before finishLaunching, so launch code already
    // reads them.
    loop.setClock(std::make_shared<ManualClock>(0));
    UIScreen::mainScreen().setBounds({0, 0, screen_.width, screen_.height});
    UIScreen::mainScreen().setScale(scale);
    render::ImageCache::installSizeProvider();

    application.finishLaunching();
    loop.runDue();

    ScreenCapture capture(screen_.width, screen_.height, scale);
    std::string error;
    bool ok = true;
    if (replay_) ok = ReplayPlayer(application, capture).play(*replay_, error);
    // Without a replay ok is still true; a failed replay skips the screenshot, so its own message
    // stays in error.
    if (ok && screenshot_) {
        ok = capture.writePng(application, *screenshot_, error);
        if (!ok) error = "--screenshot: " + error;
    }
    // Reached after a failure too, so work that terminating makes due runs before the exit code is
    // returned.
    application.terminate();
    loop.runDue();
    if (!ok) {
        std::cerr << "lexivo: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace lexivo::platform
