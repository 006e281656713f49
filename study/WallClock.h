#pragma once
// The wall clock the study records are stamped with (UTC), passed to whatever needs the time
// of day: the system clock, or a fixed time for tests and replays.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "study/WallTime.h"

namespace lexivo {

using WallClock = std::function<WallTime()>;

WallTime systemWallTime();
// A clock that always answers `time`.
WallClock fixedWallClock(WallTime time);

// "2026-12-14T10:00:00Z" (UTC, whole seconds); nothing for any other text.
std::optional<WallTime> parseUtcTime(std::string_view text);
// The same form back.
std::string formatUtcTime(WallTime time);

}  // namespace lexivo
