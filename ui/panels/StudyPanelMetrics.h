#pragma once
// The measures the review and the verb drill lay their screens out with, so that the two
// study panels stand alike: the top row (the count, Undo), the warning line, the card and the
// gaps between card, answer block and grade row.

#include "ui/panels/GradeRow.h"
#include "ui/panels/StudyCard.h"
#include "ui/panels/StudyTopRow.h"

namespace lexivo::study_panel {

inline constexpr double kTop = StudyTopRow::top;
inline constexpr double kCountHeight = StudyTopRow::height;
inline constexpr double kWarningHeight = StudyTopRow::warningHeight;
inline constexpr double kWideCard = StudyCard::wideSide;
inline constexpr double kGradeHeight = GradeRow::buttonHeight;
inline constexpr double kIntervalHeight = GradeRow::intervalHeight;
inline constexpr double kGap = 14;

}  // namespace lexivo::study_panel
