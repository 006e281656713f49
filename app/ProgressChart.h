#pragma once
// The chart of `lexivo stats --plot`: reviews per day over the last 30 days, stacked by grade,
// beside the words falling due on each of the next 30 days; 1200 x 600 pixels.

#include <filesystem>

#include "support/Expected.h"

namespace lexivo {

struct ProgressSummary;

// Fails with the reason when the file cannot be written; an old file then stays whole.
Expected<> writeProgressChart(const ProgressSummary& summary, const std::filesystem::path& file);

}  // namespace lexivo
