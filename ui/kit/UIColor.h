#pragma once
// A colour with components from 0 to 1 in the colour space it was given in (sRGB or Display
// P3). A plain value: copy it freely. The renderer draws in sRGB through toSRGB().

#include <string>

namespace lexivo {

enum class UIColorSpace { SRGB, DisplayP3 };

// Gamma-encoded sRGB components, what a drawing surface takes.
struct SRGBComponents {
    double red = 0, green = 0, blue = 0, alpha = 0;
    friend bool operator==(const SRGBComponents&, const SRGBComponents&) = default;
};

class UIColor {
public:
    // Transparent black in sRGB, the same as clearColor().
    UIColor() = default;

    static UIColor whiteColor() { return {UIColorSpace::SRGB, 1, 1, 1, 1}; }
    static UIColor blackColor() { return {UIColorSpace::SRGB, 0, 0, 0, 1}; }
    static UIColor grayColor() { return {UIColorSpace::SRGB, 0.5, 0.5, 0.5, 1}; }
    static UIColor lightGrayColor() { return {UIColorSpace::SRGB, 2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static UIColor clearColor() { return {UIColorSpace::SRGB, 0, 0, 0, 0}; }

    // Components outside 0..1 are clamped into it.
    static UIColor initWithRed(double red, double green, double blue, double alpha);
    static UIColor initWithDisplayP3Red(double red, double green, double blue, double alpha);
    static UIColor initWithWhite(double white, double alpha);

    UIColorSpace space() const { return space_; }
    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }

    // The same colour at another opacity.
    UIColor colorWithAlphaComponent(double alpha) const;

    // The layer-level colour; our layers take UIColor values directly.
    UIColor CGColor() const { return *this; }

    // Display P3 goes through linear light and the P3-to-sRGB matrix; colours outside the
    // sRGB gamut are clipped to it.
    SRGBComponents toSRGB() const;

    // "P3(0.5137, 0.8275, 0.6157, 1)" - for test messages and traces.
    std::string description() const;

    friend bool operator==(const UIColor&, const UIColor&) = default;

private:
    UIColor(UIColorSpace space, double r, double g, double b, double a)
        : space_(space), red_(r), green_(g), blue_(b), alpha_(a) {}

    UIColorSpace space_ = UIColorSpace::SRGB;
    double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0;
};

}  // namespace lexivo
