#pragma once
// A learner's day starts at 04:00 local time: studying past midnight still counts for the
// evening before. Days are numbered as calendar dates (the local date of the day's start).

#include <chrono>
#include <string>

#include "study/WallTime.h"

namespace lexivo {

using StudyDay = std::chrono::sys_days;  // a date; not a point in UTC time

inline constexpr int kStudyDayStartHour = 4;

// The learner's day `time` falls in, in the process's local time zone.
StudyDay studyDayOf(WallTime time);
// When `day` starts: 04:00 local time on that date (as UTC).
WallTime startOfStudyDay(StudyDay day);
// The date as the charts label their days: "Dec 14".
std::string shortDateText(StudyDay day);

}  // namespace lexivo
