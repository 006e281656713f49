/*
 * Computes the two paths afresh at each resolve(), from an override kept in a function-local
 * static, then the environment, then the user's home. A later setDataDirectory therefore changes
 * what the next resolve() returns, not paths already handed out.
 */
#include "storage/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace lexivo {
namespace {

std::optional<std::filesystem::path>& explicitDataDirectory() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

// Normalizing is purely textual: "/a/../b" becomes "/b" without a look at the disk. When no
// absolute form can be had, the path comes back as given.
std::filesystem::path madeAbsolute(const std::filesystem::path& path) {
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal();
}

// A variable set to an empty string counts as unset.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::filesystem::path homeDirectory() {
    if (auto home = environment("HOME")) return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, so `found` has to be tested too.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::filesystem::current_path();
}

// The XDG base directory in `variable`, or $HOME/`fallback`. The XDG rules ignore relative
// values.
std::filesystem::path xdgDirectory(const char* variable, const char* fallback) {
    if (auto value = environment(variable); value && std::filesystem::path(*value).is_absolute()) return *value;
    return homeDirectory() / fallback;
}

}  // namespace

DataPaths DataPaths::underDataDirectory(const std::filesystem::path& dir) {
    const auto base = madeAbsolute(dir);
    return {base / "Documents", base / "preferences.json"};
}

DataPaths DataPaths::resolve() {
    if (auto dir = explicitDataDirectory()) return underDataDirectory(*dir);
    if (auto dir = environment("LEXIVO_DATA_DIR")) return underDataDirectory(*dir);
    return {xdgDirectory("XDG_DATA_HOME", ".local/share") / "lexivo" / "Documents",
            xdgDirectory("XDG_CONFIG_HOME", ".config") / "lexivo" / "preferences.json"};
}

void DataPaths::setDataDirectory(std::optional<std::filesystem::path> dir) {
    // Made absolute now, so a later change of the current directory does not move it.
    explicitDataDirectory() = dir ? std::optional(madeAbsolute(*dir)) : std::nullopt;
}

}  // namespace lexivo
