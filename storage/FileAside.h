#pragma once
// Keeps a file the program cannot use under a new name beside it ("<name>.<tag>-<local time>",
// with "-2", "-3"... when that name is taken), so that nothing written later destroys it.

#include <filesystem>
#include <string_view>

#include "support/Expected.h"

namespace lexivo {

// Renames `file` and returns its new path; on failure the file stays and the message is the
// system's reason (the caller says which file).
Expected<std::filesystem::path> moveFileAside(const std::filesystem::path& file, std::string_view tag);

}  // namespace lexivo
