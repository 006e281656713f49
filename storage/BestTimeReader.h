#pragma once
// Reads the matching game's best time from the store file without opening the store for
// writing or creating anything: for reports such as `lexivo stats`.

#include <filesystem>
#include <optional>

namespace lexivo {

// The best time in seconds, or nothing when there is no store, no record, or only the value
// a new record starts with (no game finished yet). A file that cannot be read also gives nothing.
std::optional<double> readBestMatchTime(const std::filesystem::path& documentsDirectory);

}  // namespace lexivo
