#include "ui/platform/ScreenOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

namespace lexivo::platform {
namespace {

constexpr std::array<Device, 6> kDevices = {{
    {"phone", 375, 667},
    {"phone-small", 320, 568},
    {"phone-notch", 375, 812},
    {"phone-max", 414, 896},
    {"phone-pro-max", 430, 932},
    {"tablet", 768, 1024},
}};

// The layouts are made for phones and tablets: a screen smaller than the smallest phone the
// program supports, in points, would draw its screens over each other.
constexpr double kMinWidth = 320;
constexpr double kMinHeight = 480;
// Screens larger than this many points on a side, or scales above kMaxScale, are typing
// mistakes; they would only ask for an enormous picture. Below kMinScale a screen has
// hardly a pixel left to show.
constexpr double kMaxPoints = 8192;
constexpr double kMinScale = 0.1;
constexpr double kMaxScale = 8;
// The largest picture Cairo draws well within memory: a side of at most kMaxSide pixels and
// at most kMaxPixels pixels in all (256 MiB at 4 bytes a pixel).
constexpr double kMaxSide = 16384;
constexpr double kMaxPixels = 64.0 * 1024 * 1024;

std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string deviceNames() {
    std::string names;
    for (const auto& device : kDevices) {
        if (!names.empty()) names += ", ";
        names += device.name;
    }
    return names;
}

}  // namespace

std::span<const Device> deviceTable() { return kDevices; }

void ScreenOptions::addTo(CLI::App& app) {
    app.add_option("--device", device, "Screen of a device class: " + deviceNames() + " (default: phone)")
        ->option_text("NAME");
    app.add_option("--size", size, "Screen size in points, at least 320x480, for example 390x844")->option_text("WxH");
    app.add_option("--scale", scale, "Pixels per point (default: what the display reports)")->option_text("N");
}

ScreenGeometry ScreenOptions::parseSize(std::string_view text) {
    const auto x = text.find_first_of("xX");
    const auto width = x == std::string_view::npos ? std::nullopt : number(text.substr(0, x));
    const auto height = x == std::string_view::npos ? std::nullopt : number(text.substr(x + 1));
    if (!width || !height)
        throw ScreenOptionError("--size: \"" + std::string(text) + "\" is not WxH in points, for example 375x667");
    if (*width < 1 || *height < 1 || *width > kMaxPoints || *height > kMaxPoints)
        throw ScreenOptionError("--size: each side must be between 1 and " +
                                std::to_string(static_cast<int>(kMaxPoints)) + " points");
    if (*width < kMinWidth || *height < kMinHeight)
        throw ScreenOptionError("--size: " + std::string(text) +
                                " is smaller than the smallest screen the layouts are made for, " +
                                std::to_string(static_cast<int>(kMinWidth)) + "x" +
                                std::to_string(static_cast<int>(kMinHeight)) + " points");
    ScreenGeometry geometry;
    geometry.width = *width;
    geometry.height = *height;
    return geometry;
}

ScreenGeometry ScreenOptions::resolve() const {
    if (device && size) throw ScreenOptionError("use either --device or --size, not both");
    ScreenGeometry geometry;
    if (size) {
        geometry = parseSize(*size);
    } else if (device) {
        const Device* found = nullptr;
        for (const auto& d : kDevices)
            if (d.name == *device) found = &d;
        if (!found)
            throw ScreenOptionError("--device: unknown device \"" + *device + "\" (known: " + deviceNames() + ")");
        geometry.width = found->width;
        geometry.height = found->height;
    }
    if (scale) {
        const auto value = number(*scale);
        if (!value || *value < kMinScale || *value > kMaxScale)
            throw ScreenOptionError("--scale: \"" + *scale +
                                    "\" is not a number of pixels per point between 0.1 and 8");
        geometry.scale = *value;
        checkPictureSize(geometry, *value);
    }
    return geometry;
}

void checkPictureSize(const ScreenGeometry& geometry, double scale) {
    const double width = geometry.width * scale, height = geometry.height * scale;
    if (std::max(width, height) <= kMaxSide && width * height <= kMaxPixels) return;
    std::ostringstream message;
    message << "a screen of " << geometry.width << "x" << geometry.height << " points at " << scale
            << " pixels per point would make a picture of more than " << kMaxSide << " pixels on a side or "
            << kMaxPixels / (1024 * 1024) << " million pixels in all (choose a smaller --size or --scale)";
    throw ScreenOptionError(message.str());
}

}  // namespace lexivo::platform
