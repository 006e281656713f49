#pragma once
// Wall-clock time in whole seconds since the Unix epoch (UTC), as the study records keep it.

#include <chrono>
#include <cstdint>

namespace lexivo {

using WallTime = std::chrono::sys_seconds;

constexpr std::int64_t unixSeconds(WallTime time) { return time.time_since_epoch().count(); }
constexpr WallTime wallTimeFromUnix(std::int64_t seconds) { return WallTime(std::chrono::seconds(seconds)); }

constexpr std::int64_t kSecondsPerDay = std::int64_t{24} * 60 * 60;

}  // namespace lexivo
