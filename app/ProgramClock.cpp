/*
 * Picks the clock from the environment; an empty LEXIVO_NOW counts as unset, and text that does
 * not parse gives a failure, not the system clock.
 */
#include "app/ProgramClock.h"

#include <cstdlib>
#include <string>

namespace lexivo {

Expected<WallClock> programWallClock() {
    const char* fixed = std::getenv("LEXIVO_NOW");
    if (fixed == nullptr || *fixed == '\0') return WallClock(systemWallTime);
    if (auto time = parseUtcTime(fixed)) return fixedWallClock(*time);
    return failure("LEXIVO_NOW: \"" + std::string(fixed) + "\" is not a UTC time such as 2026-12-14T10:00:00Z");
}

}  // namespace lexivo
