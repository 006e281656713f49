#pragma once
// A label's text in the largest font size, up to the label's own, at which it fits the label's
// width on one line (never below `smallest`, where the label cuts it as usual): for lines whose
// length depends on counts and names, such as the progress card's.

#include "ui/kit/UILabel.h"

#include <string>
#include <vector>

namespace lexivo {

// Sets `text` in `font`'s face at the largest size from font's size down to `smallest` that fits.
void setFittedText(UILabel& label, std::string text, const UIFont& font, double smallest);

// `text` as one line when it fits `width` in `font`, else as two lines broken at the space that
// makes the longer of them shortest (one line still when there is no space): for titles that
// keep their size on every screen.
std::vector<std::string> wrappedLines(const std::string& text, const UIFont& font, double width);

// The colour of a line that warns the learner (work not being kept).
inline UIColor warningTextColor() { return UIColor::initWithRed(0.8, 0.16, 0.12, 1); }

}  // namespace lexivo
