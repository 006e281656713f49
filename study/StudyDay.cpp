#include "study/StudyDay.h"

#include <ctime>

namespace lexivo {
namespace {

StudyDay localDateOf(WallTime time, int& hour) {
    const auto seconds = static_cast<std::time_t>(unixSeconds(time));
    std::tm local{};
    localtime_r(&seconds, &local);
    hour = local.tm_hour;
    using namespace std::chrono;
    return sys_days(year_month_day{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                                   day(static_cast<unsigned>(local.tm_mday))});
}

}  // namespace

StudyDay studyDayOf(WallTime time) {
    // The hour is read on the local clock, not by moving the time back 4 h first: on the days
    // the clocks change, four hours earlier is not 04:00 on the wall.
    int hour = 0;
    StudyDay day = localDateOf(time, hour);
    if (hour < kStudyDayStartHour) day -= std::chrono::days(1);
    // Settled against the day's own start, so that the two functions agree even in a zone
    // whose clocks jump across 04:00.
    if (time < startOfStudyDay(day)) day -= std::chrono::days(1);
    else if (time >= startOfStudyDay(day + std::chrono::days(1))) day += std::chrono::days(1);
    return day;
}

WallTime startOfStudyDay(StudyDay day) {
    const std::chrono::year_month_day date(day);
    std::tm local{};
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_hour = kStudyDayStartHour;
    local.tm_isdst = -1;  // the zone's rules say whether summer time is in force
    return wallTimeFromUnix(static_cast<std::int64_t>(std::mktime(&local)));
}

}  // namespace lexivo
