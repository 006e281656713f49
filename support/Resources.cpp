/*
 * Chooses one resource folder from the environment, the executable's location and the configured
 * paths, and resolves plain file names inside it. resourceDir passes the running executable's
 * folder to resourceDirFor, and resourcePath builds on the result. Nothing is cached, so a changed
 * environment variable takes effect at the next call.
 */
#include "support/Resources.h"

#include <algorithm>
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

std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code ec;
    auto real = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : real;
}

// Whether `path` is `folder` or lies somewhere below it (whole names, not text prefixes).
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto p = resolved(path), f = resolved(folder);
    const auto folderEnd = std::mismatch(f.begin(), f.end(), p.begin(), p.end()).first;
    // A folder written with a trailing slash can end in an empty name: "/b/" against "/b/bin"
    // stops at that last empty element, which still counts as within.
    return folderEnd == f.end() || (std::next(folderEnd) == f.end() && folderEnd->empty());
}

}  // namespace

std::filesystem::path resourceDirFor(const std::filesystem::path& exeDir, const char* environmentDir) {
    if (environmentDir && *environmentDir) return environmentDir;
    // Without a known executable folder the relative install path would be taken from the working
    // directory.
    if (exeDir.empty()) return LEXIVO_SOURCE_RESOURCE_DIR;
    auto installed = (exeDir / LEXIVO_RESOURCES_FROM_BINDIR).lexically_normal();
    if (isDirectory(installed)) return installed;
    if (isWithin(exeDir, LEXIVO_BUILD_DIR) && isDirectory(LEXIVO_SOURCE_RESOURCE_DIR))
        return LEXIVO_SOURCE_RESOURCE_DIR;
    return installed;
}

std::filesystem::path resourceDir() { return resourceDirFor(executableDir(), std::getenv("LEXIVO_RESOURCE_DIR")); }

std::optional<std::filesystem::path> resourcePath(std::string_view name) {
    const std::filesystem::path relative(name);
    // "." and ".." have no parent path, so they need their own test.
    if (name.empty() || relative.has_parent_path() || name == "." || name == "..") return std::nullopt;
    auto full = resourceDir() / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

}  // namespace lexivo
