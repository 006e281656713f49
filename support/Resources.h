#pragma once
// Finds the program's resource files (images, fonts.conf, the interface description, the data
// model). Looked up, in order:
//   1. $LEXIVO_RESOURCE_DIR, when set;
//   2. the install layout beside the executable: <prefix>/share/lexivo for <prefix>/bin/lexivo,
//      wherever the prefix was installed or moved to;
//   3. the source tree's resources/ folder, only for an executable inside the build tree it was
//      configured for, so that an installed copy never reads a source tree by accident.
// When none applies the install layout's folder is named, so that a message about a missing
// file says where it was expected.

#include <filesystem>
#include <optional>
#include <string_view>

namespace lexivo {

// The resource folder in use.
std::filesystem::path resourceDir();

// The full path of a resource by file name, or nothing when the folder lacks it. Names with a
// directory part or ".." are refused: resource names never leave the resource folder.
std::optional<std::filesystem::path> resourcePath(std::string_view name);

// Where the rules above lead for an executable in `executableDir` and the given environment
// value (null when unset); the build's own folders are those this program was configured with.
std::filesystem::path resourceDirFor(const std::filesystem::path& executableDir, const char* environmentDir);

}  // namespace lexivo
