#include "app/DataOptions.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <system_error>

#include "storage/DataPaths.h"
#include "support/Diagnostics.h"

namespace lexivo {

DataOptions::DataOptions(CLI::App& app) {
    app.add_option("--data-dir", dataDirectory_,
                   "Keep the store, the preferences and the ad settings in DIR (made when missing)")
        ->type_name("DIR")
        ->check([](const std::string& dir) -> std::string {
            std::error_code ec;
            if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
                return dir + " exists and is not a folder";
            return {};
        });
    app.add_flag("--verbose", verbose_, "Mirror the system log to standard error");
}

void DataOptions::apply() const {
    diag::setVerbose(verbose_);
    if (!dataDirectory_.empty()) DataPaths::setDataDirectory(dataDirectory_);
}

}  // namespace lexivo
