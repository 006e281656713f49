/*
 * Clamps colour components on the way in and converts colours to sRGB for drawing. An sRGB colour
 * passes through toSRGB() unchanged, while a Display P3 one is decoded to linear light, multiplied
 * by the matrix and encoded again, because the matrix holds only for linear values.
 */
#include "ui/kit/UIColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lexivo {

namespace {

// NaN needs its own test, since std::clamp would hand it back unchanged.
double clamp01(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

// The sRGB transfer function, which Display P3 shares.
double toLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double toEncoded(double v) {
    if (v >= 1) return 1;  // exact at the top (the formula gives 0.9999999999999999)
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// Linear Display P3 to linear sRGB (both D65), from the two sets of primaries.
constexpr double kP3ToSRGB[3][3] = {
    {1.2249401762805598, -0.22494017628055996, 0.0},
    {-0.04205695470968816, 1.042056954709688, 0.0},
    {-0.019637554590334432, -0.07863604555063189, 1.0982736001409663},
};

}  // namespace

UIColor UIColor::initWithRed(double red, double green, double blue, double alpha) {
    return {UIColorSpace::SRGB, clamp01(red), clamp01(green), clamp01(blue), clamp01(alpha)};
}

UIColor UIColor::initWithDisplayP3Red(double red, double green, double blue, double alpha) {
    return {UIColorSpace::DisplayP3, clamp01(red), clamp01(green), clamp01(blue), clamp01(alpha)};
}

UIColor UIColor::initWithWhite(double white, double alpha) {
    const double w = clamp01(white);
    return {UIColorSpace::SRGB, w, w, w, clamp01(alpha)};
}

UIColor UIColor::colorWithAlphaComponent(double alpha) const {
    UIColor copy = *this;
    copy.alpha_ = clamp01(alpha);
    return copy;
}

SRGBComponents UIColor::toSRGB() const {
    if (space_ == UIColorSpace::SRGB) return {red_, green_, blue_, alpha_};
    const double linear[3] = {toLinear(red_), toLinear(green_), toLinear(blue_)};
    double out[3];
    for (int row = 0; row < 3; ++row) {
        // Each matrix row sums to 1, so greys and white keep their values.
        const double v = kP3ToSRGB[row][0] * linear[0] + kP3ToSRGB[row][1] * linear[1] + kP3ToSRGB[row][2] * linear[2];
        // The inner clamp cuts what lies outside sRGB before encoding: pure P3 green gives about
        // (-0.225, 1.042, -0.079) and ends as (0, 1, 0).
        out[row] = clamp01(toEncoded(clamp01(v)));
    }
    // Alpha is coverage, not light, so it skips the conversion.
    return {out[0], out[1], out[2], alpha_};
}

std::string UIColor::description() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s(%.4f, %.4f, %.4f, %.4f)", space_ == UIColorSpace::SRGB ? "sRGB" : "P3",
                  red_, green_, blue_, alpha_);
    return buffer;
}

}  // namespace lexivo
