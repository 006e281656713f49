#include "support/Resources.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <system_error>

namespace lexivo {
namespace {

std::filesystem::path executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

bool isDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::filesystem::path resourceDir() {
    if (const char* env = std::getenv("LEXIVO_RESOURCE_DIR"); env && *env) return env;
    const auto exeDir = executableDir();
    const std::array<std::filesystem::path, 2> candidates = {
        exeDir.empty() ? std::filesystem::path() : exeDir.parent_path() / "share" / "lexivo",
        LEXIVO_SOURCE_RESOURCE_DIR,
    };
    for (const auto& dir : candidates)
        if (isDirectory(dir)) return dir;
    return LEXIVO_SOURCE_RESOURCE_DIR;
}

std::optional<std::filesystem::path> resourcePath(std::string_view name) {
    const std::filesystem::path relative(name);
    if (name.empty() || relative.has_parent_path() || name == "." || name == "..") return std::nullopt;
    auto full = resourceDir() / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

}  // namespace lexivo
