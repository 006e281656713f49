/*
 * Renames an unusable file to a timestamped name beside it; the result carries either the new path
 * or the system's reason.
 */
#include "storage/FileAside.h"

#include <chrono>
#include <ctime>
#include <string>

namespace lexivo {
namespace {

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

Expected<std::filesystem::path> moveFileAside(const std::filesystem::path& file, std::string_view tag) {
    const std::string stem = file.string() + "." + std::string(tag) + "-" + timestamp();
    std::filesystem::path target = stem;
    std::error_code ec;
    // The link itself is tested, so even a dangling link counts as taken. A second move within the
    // same second gets "-2".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
        target = stem + "-" + std::to_string(n);
    ec.clear();
    std::filesystem::rename(file, target, ec);
    if (ec) return failure(ec.message());
    return target;
}

}  // namespace lexivo
