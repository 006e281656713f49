#pragma once
// A label's text in the largest font size, up to the label's own, at which it fits the label's
// width on one line (never below `smallest`, where the label cuts it as usual): for lines whose
// length depends on counts and names, such as the progress card's.

#include "ui/kit/UILabel.h"

#include <string>

namespace lexivo {

// Sets `text` in `font`'s face at the largest size from font's size down to `smallest` that fits.
void setFittedText(UILabel& label, std::string text, const UIFont& font, double smallest);

// The colour of a line that warns the learner (work not being kept).
inline UIColor warningTextColor() { return UIColor::initWithRed(0.8, 0.16, 0.12, 1); }

}  // namespace lexivo
