#pragma once
// The wall clock of this run: the system clock, or the time LEXIVO_NOW fixes
// ("2026-12-14T10:00:00Z", UTC) for tests, replays and the README's pictures.

#include "study/WallClock.h"
#include "support/Expected.h"

namespace lexivo {

// Fails when LEXIVO_NOW is set to something that is not such a time. The message holds the
// value as it stands: it is escaped where it is written (diag::error).
Expected<WallClock> programWallClock();

}  // namespace lexivo
