#pragma once
// Keeps a file the program cannot use under a new name beside it ("<name>.<tag>-<local time>",
// with "-2", "-3"... when that name is taken), so that nothing written later destroys it.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace lexivo {

// Renames `file` and returns its new path; on failure `ec` is set and the file stays.
std::filesystem::path moveFileAside(const std::filesystem::path& file, std::string_view tag, std::error_code& ec);

}  // namespace lexivo
