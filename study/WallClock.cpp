/*
 * Supplies the current or a fixed time in whole seconds, and converts times to and from a single
 * UTC text form.
 */
#include "study/WallClock.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace lexivo {

WallTime systemWallTime() {
    return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
}

WallClock fixedWallClock(WallTime time) {
    return [time] { return time; };
}

std::optional<WallTime> parseUtcTime(std::string_view text) {
    // The length is tested first, since the positions after it, up to 19, are read without a
    // bounds check.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    // Checking the digits beforehand keeps std::stoi from throwing on letters or accepting a sign
    // or space, as in "+1".
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length) { return std::stoi(std::string(text.substr(at, length))); };
    using namespace std::chrono;
    const year_month_day date{year(number(0, 4)), month(static_cast<unsigned>(number(5, 2))),
                              day(static_cast<unsigned>(number(8, 2)))};
    const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
    // date.ok() refuses days the calendar lacks, such as 2026-02-30; a leap second written as :60
    // is refused too.
    if (!date.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return sys_days(date) + hours(h) + minutes(m) + seconds(s);
}

std::string formatUtcTime(WallTime time) {
    using namespace std::chrono;
    // floor rounds towards the earlier day, so the time of day is never negative: one second
    // before 1970 gives 1969-12-31T23:59:59Z.
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

}  // namespace lexivo
