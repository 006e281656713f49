#include "study/StudyDay.h"

#include <ctime>

namespace lexivo {

StudyDay studyDayOf(WallTime time) {
    const std::time_t shifted = static_cast<std::time_t>(unixSeconds(time) - std::int64_t{kStudyDayStartHour} * 3600);
    std::tm local{};
    localtime_r(&shifted, &local);
    using namespace std::chrono;
    return sys_days(year_month_day{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                                   day(static_cast<unsigned>(local.tm_mday))});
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
