#pragma once
// The wall clock of this run: the system clock, or the time LEXIVO_NOW fixes
// ("2026-12-14T10:00:00Z", UTC) for tests, replays and the README's pictures.

#include <optional>
#include <string>

#include "study/WallClock.h"

namespace lexivo {

// Nothing, with `problem` set, when LEXIVO_NOW is set to something that is not such a time. The
// problem holds the value as it stands: it is escaped where it is written (diag::error).
std::optional<WallClock> programWallClock(std::string& problem);

}  // namespace lexivo
