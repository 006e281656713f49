#pragma once
// The measures the review and the verb drill lay their screens out with, so that the two
// study panels stand alike: the top row (the count, Undo), the warning line, the card and the
// gaps between card, answer block and grade row.

#include "ui/panels/GradeRow.h"

namespace lexivo::study_panel {

inline constexpr double kTop = 20;
inline constexpr double kCountHeight = 30;
inline constexpr double kUndoWidth = 64;
inline constexpr double kWarningHeight = 22;
inline constexpr double kCardRadius = 15;
inline constexpr double kWideCard = 400;  // the card's width where the screen is wider
inline constexpr double kGradeHeight = GradeRow::buttonHeight;
inline constexpr double kIntervalHeight = GradeRow::intervalHeight;
inline constexpr double kGap = 14;

}  // namespace lexivo::study_panel
