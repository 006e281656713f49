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

std::filesystem::path moveFileAside(const std::filesystem::path& file, std::string_view tag, std::error_code& ec) {
    const std::string stem = file.string() + "." + std::string(tag) + "-" + timestamp();
    std::filesystem::path target = stem;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
        target = stem + "-" + std::to_string(n);
    ec.clear();
    std::filesystem::rename(file, target, ec);
    return target;
}

}  // namespace lexivo
