#include "study/StudyDay.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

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

WallTime computeStartOfStudyDay(StudyDay day) {
    const std::chrono::year_month_day date(day);
    std::tm local{};
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_hour = kStudyDayStartHour;
    local.tm_isdst = -1;  // the zone's rules say whether summer time is in force
    return wallTimeFromUnix(static_cast<std::int64_t>(std::mktime(&local)));
}

// The starts of the days asked for lately, per thread: replaying a long history asks for the
// same few thousand days again and again, and mktime costs a microsecond. Forgotten when the
// zone (TZ) changes, as tests change it.
class DayStarts {
public:
    WallTime of(StudyDay day) {
        // "=zone", or nothing while TZ is unset (the system's zone).
        const char* zone = std::getenv("TZ");
        if (zone ? zone_.empty() || zone_.compare(1, std::string::npos, zone) != 0 : !zone_.empty())
            clear(zone ? std::string("=") + zone : std::string());
        const auto n = day.time_since_epoch().count();
        Entry& entry = entries_[static_cast<std::size_t>(n) % entries_.size()];
        if (!entry.known || entry.day != n) entry = {true, n, computeStartOfStudyDay(day)};
        return entry.start;
    }

private:
    struct Entry {
        bool known = false;
        long day = 0;
        WallTime start{};
    };
    void clear(std::string zone) {
        zone_ = std::move(zone);
        entries_.fill({});
    }
    std::string zone_;
    std::array<Entry, 4096> entries_{};
};

DayStarts& dayStarts() {
    // On the heap: a thread's static storage is laid at the top of its stack, and a thread
    // made with a small stack (SDL's audio thread) could not be made with 100 KB of it.
    thread_local const std::unique_ptr<DayStarts> starts = std::make_unique<DayStarts>();
    return *starts;
}

}  // namespace

StudyDay studyDayOf(WallTime time) {
    // From the UTC date, moved to the day whose start and next start enclose the time: no
    // zone lies more than a day and a half from UTC, so a few steps settle it.
    StudyDay guess = std::chrono::floor<std::chrono::days>(time);
    for (int step = 0; step < 4; ++step) {
        if (time < startOfStudyDay(guess)) guess -= std::chrono::days(1);
        else if (time >= startOfStudyDay(guess + std::chrono::days(1))) guess += std::chrono::days(1);
        else return guess;
    }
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

WallTime startOfStudyDay(StudyDay day) { return dayStarts().of(day); }

std::string shortDateText(StudyDay day) {
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::chrono::year_month_day date(day);
    return std::string(months[static_cast<unsigned>(date.month()) - 1]) + " " +
           std::to_string(static_cast<unsigned>(date.day()));
}

}  // namespace lexivo
