#pragma once
// The screen the program draws: --device NAME (a device class), --size WxH (any size in points)
// and --scale N (pixels per point). addTo() puts the options on the program's command line;
// resolve() checks them once the line is parsed.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace lexivo::platform {

struct Device {
    std::string_view name;
    double width;   // points
    double height;  // points
};

// The device classes --device knows, the first one ("phone", 375 x 667) being the default.
std::span<const Device> deviceTable();

struct ScreenGeometry {
    double width = 375;
    double height = 667;
    std::optional<double> scale;  // none: what the display reports (2 when there is none)
};

// A bad --device, --size or --scale; what() is the one-line message.
class ScreenOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ScreenOptionError when a picture of the screen at `scale` pixels per point would be
// more than 16384 pixels on a side or 64 Mi pixels in all: the check of every picture,
// whatever chose its scale.
void checkPictureSize(const ScreenGeometry& geometry, double scale);

class ScreenOptions {
public:
    void addTo(CLI::App& app);

    // The screen the options describe; throws ScreenOptionError for an unknown device, a size
    // that is not WxH with two positive numbers or is below 320x480 (the presets are not checked), a scale that is not
    // a positive number, or
    // --device together with --size.
    ScreenGeometry resolve() const;

    // Parses "WxH" (also "WXH"); decimals are allowed. Throws ScreenOptionError.
    static ScreenGeometry parseSize(std::string_view text);

    // Nothing when the option was not given; given empty ("--device ''") is a bad value.
    std::optional<std::string> device;
    std::optional<std::string> size;
    std::optional<std::string> scale;
};

}  // namespace lexivo::platform
