#pragma once
// The screen the program runs on: its size in points and its pixels per point. The shell sets
// them before launch (from --device, --size, --scale or the display).

#include "ui/kit/CGGeometry.h"

namespace lexivo {

class UIScreen {
public:
    static UIScreen& mainScreen();

    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds) { bounds_ = bounds; }
    double scale() const { return scale_; }
    void setScale(double scale) {
        if (scale > 0) scale_ = scale;
    }

private:
    CGRect bounds_{0, 0, 375, 667};
    double scale_ = 1;
};

}  // namespace lexivo
