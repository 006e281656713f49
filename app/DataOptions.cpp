#include "app/DataOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "storage/DataPaths.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

constexpr const char* kDataDirVariable = "LEXIVO_DATA_DIR";
// The heading the options stand under in every --help.
constexpr const char* kGroup = "General options";

// Why `dir` cannot be the data directory, or nothing when it can (a folder, or nothing there
// yet: it is made when first needed).
std::string dataDirectoryProblem(const std::string& dir) {
    if (dir.empty()) return "the folder name is empty";
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
        return dir + " exists and is not a folder";
    return {};
}

}  // namespace

DataOptions::DataOptions(CLI::App& app) { addTo(app); }

void DataOptions::addTo(CLI::App& command) {
    command
        .add_option("--data-dir", dataDirectory_,
                    "Keep the store, the preferences and the ad settings in DIR (made when missing)")
        ->type_name("DIR")
        ->check(dataDirectoryProblem)
        ->group(kGroup);
    command.add_flag("--verbose", verbose_, "Mirror the system log to standard error")->group(kGroup);
}

void DataOptions::addToSubcommands(CLI::App& app) {
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) addTo(*command);
}

std::optional<std::string> DataOptions::problem() const {
    if (dataDirectory_) return std::nullopt;  // checked when parsed; it wins over the variable
    const char* variable = std::getenv(kDataDirVariable);
    if (variable == nullptr || *variable == '\0') return std::nullopt;  // unset or empty: not in use
    if (auto why = dataDirectoryProblem(variable); !why.empty()) return std::string(kDataDirVariable) + ": " + why;
    return std::nullopt;
}

void DataOptions::apply() const {
    diag::setVerbose(verbose_);
    if (dataDirectory_) DataPaths::setDataDirectory(*dataDirectory_);
}

}  // namespace lexivo
