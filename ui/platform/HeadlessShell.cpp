#include "ui/platform/HeadlessShell.h"

#include "support/Diagnostics.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/SeededRandom.h"
#include "ui/kit/ServiceShutdown.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIScreen.h"
#include "ui/platform/QuitSignals.h"
#include "ui/platform/ReplayPlayer.h"
#include "ui/platform/ScreenCapture.h"
#include "ui/render/ImageCache.h"
#include "ui/render/TextMeasurer.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <string_view>

namespace lexivo::platform {

namespace {

// The seed of the random draws: LEXIVO_SEED when it is a number, else a fixed one, so that a
// replay draws the same words (and the same ad chances) every time.
std::uint32_t randomSeed() {
    std::uint32_t seed = HeadlessShell::defaultSeed;
    if (const char* env = std::getenv("LEXIVO_SEED")) {
        const std::string_view text(env);
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size()) seed = value;
    }
    return seed;
}

}  // namespace

HeadlessShell::HeadlessShell(ScreenGeometry screen, std::optional<ReplayScript> replay,
                             std::optional<std::filesystem::path> screenshot)
    : screen_(screen), replay_(std::move(replay)), screenshot_(std::move(screenshot)) {
    checkPictureSize(screen_, screen_.scale.value_or(defaultScale));
}

int HeadlessShell::run(UIApplication& application) {
    const double scale = screen_.scale.value_or(defaultScale);
    RunLoop& loop = RunLoop::main();
    loop.setClock(std::make_shared<ManualClock>(0));
    UIScreen::mainScreen().setBounds({0, 0, screen_.width, screen_.height});
    UIScreen::mainScreen().setScale(scale);
    render::ImageCache::installSizeProvider();
    render::TextMeasurer::install();
    ScopedRandomSource random(std::make_shared<SeededRandom>(randomSeed()));

    application.finishLaunching();
    // What is read on workers (the progress card's figures) is in the first picture, as it
    // would be a moment after launch on a screen.
    waitForBackgroundWork();
    loop.runDue();

    ScreenCapture capture(screen_.width, screen_.height, scale);
    Expected<> done;
    // SIGTERM and SIGINT end the run as a closed window does, from here to the program's end
    // (the last writes of the progress store included).
    QuitSignals::install();
    ReplayPlayer player(application, capture);
    if (replay_) done = player.play(*replay_);
    if (const int signal = QuitSignals::requested()) {
        application.terminate();
        loop.runDue();
        const std::string where =
            player.stoppedBeforeLine() > 0 ? " before replay line " + std::to_string(player.stoppedBeforeLine()) : "";
        diag::error(std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") + ": stopped" + where +
                    "; what was done until then is kept");
        return 128 + signal;
    }
    if (done && screenshot_) {
        done = capture.writePng(application, *screenshot_);
        if (!done) done = failure("--screenshot: " + done.error().message);
    }
    application.terminate();
    waitForBackgroundWork();
    loop.runDue();
    ServiceShutdown::run();  // as a window's end does; no window system to close after it
    if (!done) {
        diag::error(done.error().message);
        return 1;
    }
    return 0;
}

}  // namespace lexivo::platform
