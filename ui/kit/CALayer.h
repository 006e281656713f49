#pragma once
// The drawing attributes of a view that live on its layer: rounded corners and the border.
// Every change asks for a redraw.

#include "ui/kit/UIColor.h"

#include <cstdint>

namespace lexivo {

class CALayer {
public:
    double cornerRadius() const { return cornerRadius_; }
    double borderWidth() const { return borderWidth_; }
    // Opaque black until set, as on the platform (it shows only with a border width).
    const UIColor& borderColor() const { return borderColor_; }

    void setCornerRadius(double radius);
    void setBorderWidth(double width);
    void setBorderColor(const UIColor& color);

    // Moves with every change, so that the view's window redraws it.
    std::uint64_t version() const { return version_; }

private:
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    UIColor borderColor_ = UIColor::blackColor();
    std::uint64_t version_ = 0;

    void changed();
};

}  // namespace lexivo
