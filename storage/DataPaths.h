#pragma once
// Where the program keeps its files: the documents directory (the store files) and the
// preferences file. In order of precedence:
//   1. a data directory set by the program (its --data-dir option): DIR/Documents and
//      DIR/preferences.json;
//   2. the environment variable LEXIVO_DATA_DIR, laid out the same way;
//   3. the XDG base directories: $XDG_DATA_HOME/lexivo/Documents (default
//      ~/.local/share/lexivo/Documents) and $XDG_CONFIG_HOME/lexivo/preferences.json
//      (default ~/.config/lexivo/preferences.json).
// Resolving only computes paths; directories are created by their users when first needed.

#include <filesystem>
#include <optional>

namespace lexivo {

struct DataPaths {
    std::filesystem::path documentsDirectory;
    std::filesystem::path preferencesFile;

    // Both under one data directory (made absolute against the current directory).
    static DataPaths underDataDirectory(const std::filesystem::path& dir);

    // The paths in force now, by the precedence above.
    static DataPaths resolve();

    // Set (or with nothing, clear) the program's own data directory.
    static void setDataDirectory(std::optional<std::filesystem::path> dir);
};

}  // namespace lexivo
