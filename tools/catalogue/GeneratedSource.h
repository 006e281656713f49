#pragma once
// Writes a generated source file beside its target and renames it into place, so that a failed
// run of a generator never leaves a partial source for the build to compile.

#include <filesystem>
#include <string>

namespace lexivo::tools {

bool writeGeneratedSource(const std::filesystem::path& path, const std::string& content);

}  // namespace lexivo::tools
