#pragma once
// Runs the application without a display, on a manual clock and a seeded random source, so
// that the same replay gives the same pixels every time (LEXIVO_SEED picks another seed):
// launch, play the replay script (if any), write the final screenshot
// (if asked for), terminate.

#include "ui/kit/Shell.h"
#include "ui/platform/ReplayScript.h"
#include "ui/platform/ScreenOptions.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lexivo::platform {

class HeadlessShell : public Shell {
public:
    // The scale when none was asked for: a phone's.
    static constexpr double defaultScale = 2;
    static constexpr std::uint32_t defaultSeed = 1;

    // Throws ScreenOptionError when the screen at the scale drawn (given, or defaultScale)
    // would make too large a picture.
    HeadlessShell(ScreenGeometry screen, std::optional<ReplayScript> replay,
                  std::optional<std::filesystem::path> screenshot);

    // 0 when everything ran; 1 when a screenshot could not be written (one line on stderr);
    // 128 + the signal when SIGTERM or SIGINT stopped it (the application terminated first).
    int run(UIApplication& application) override;

private:
    ScreenGeometry screen_;
    std::optional<ReplayScript> replay_;
    std::optional<std::filesystem::path> screenshot_;
};

}  // namespace lexivo::platform
