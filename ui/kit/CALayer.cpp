/*
 * Stores the layer's attributes, raising a negative radius or width to 0; setting an equal value
 * still moves the version and asks for a redraw.
 */
#include "ui/kit/CALayer.h"

#include "ui/kit/NeedsDisplay.h"

#include <algorithm>

namespace lexivo {

void CALayer::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    changed();
}

void CALayer::setBorderWidth(double width) {
    borderWidth_ = std::max(0.0, width);
    changed();
}

void CALayer::setBorderColor(const UIColor& color) {
    borderColor_ = color;
    changed();
}

void CALayer::changed() {
    ++version_;
    NeedsDisplay::set();
}

}  // namespace lexivo
