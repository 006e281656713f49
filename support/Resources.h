#pragma once
// Finds the program's resource files (images, fonts.conf, the interface description, the data
// model). Looked up, in order: $LEXIVO_RESOURCE_DIR, <prefix>/share/lexivo beside an installed
// executable, and the source tree's resources/ folder the build was configured from.

#include <filesystem>
#include <optional>
#include <string_view>

namespace lexivo {

// The resource folder in use (the first candidate that exists).
std::filesystem::path resourceDir();

// The full path of a resource by file name, or nothing when the folder lacks it. Names with a
// directory part or ".." are refused: resource names never leave the resource folder.
std::optional<std::filesystem::path> resourcePath(std::string_view name);

}  // namespace lexivo
