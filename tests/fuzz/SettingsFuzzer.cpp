// The two settings readers on arbitrary file contents: the preferences (read, then a value
// written and read back, the file written no larger than the one read) and the ad unit settings. A file they cannot use
// is reported and set aside or skipped; nothing crashes, and the preferences work afterwards.

#include "storage/NSUserDefaults.h"
#include "support/Diagnostics.h"
#include "ui/ads/AdUnitSettings.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-fuzz-settings-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    return path;
}

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexivo;
    diag::ScopedCapture quiet;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);

    const auto preferences = folder() / "preferences.json";
    writeFile(preferences, data, size);
    {
        NSUserDefaults defaults(preferences);
        (void)defaults.stringForKey("isAppAlreadyLaunchedOnce");
        (void)defaults.boolForKey("isAppAlreadyLaunchedOnce");
        defaults.setBoolForKey(true, "isAppAlreadyLaunchedOnce");
    }
    NSUserDefaults again(preferences);
    if (!again.boolForKey("isAppAlreadyLaunchedOnce")) std::abort();
    // The writer keeps what it read and adds its own key, written compactly: never much more
    // than the file it was given (JSON's escapes of control characters aside, six bytes each).
    std::error_code sizeError;
    const auto written = std::filesystem::file_size(preferences, sizeError);
    if (!sizeError && written > 6 * size + 64) std::abort();

    writeFile(folder() / AdUnitSettings::kFileName, data, size);
    (void)AdUnitSettings::load(folder());
    return 0;
}
