/*
 * Reads the settings files once, user's before defaults, into a list that keeps only the usable
 * ones, then looks up each identifier on its own: environment first, then the list in order. One
 * identifier can therefore come from the user's file and the other from the defaults.
 */
#include "ui/ads/AdUnitSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "support/BoundedFile.h"
#include "support/Diagnostics.h"
#include "support/Resources.h"

namespace lexivo {
namespace {

using Json = nlohmann::json;

void warn(const std::filesystem::path& file, const std::string& why) {
    diag::error("ignoring ad settings in " + file.string() + ": " + why);
}

// The settings object of one file, or nothing when the file is absent or unusable.
std::optional<Json> readSettingsFile(const std::filesystem::path& file) {
    const auto read = readBoundedFile(file, kSettingsFileLimit);
    // A missing file is normal and passes silently; the other failures are reported.
    if (read.status == BoundedFileRead::Status::Missing) return std::nullopt;
    if (!read.ok()) {
        warn(file, "the file " + read.problem);
        return std::nullopt;
    }
    // With exceptions off, bad JSON comes back as a discarded value, which must be tested before
    // use.
    Json json = Json::parse(read.text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        warn(file, "it is not valid JSON");
        return std::nullopt;
    }
    if (!json.is_object()) {
        warn(file, "expected a JSON object with \"bannerAdUnit\" and \"interstitialAdUnit\"");
        return std::nullopt;
    }
    return json;
}

// The text under key, when the file has it as non-empty text.
std::optional<std::string> textValue(const Json& settings, const char* key, const std::filesystem::path& file) {
    auto it = settings.find(key);
    // Absent, null and empty values are skipped without a warning, so {"bannerAdUnit": ""} in the
    // user's file still lets the default through.
    if (it == settings.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) {
        warn(file, std::string("\"") + key + "\" must be text");
        return std::nullopt;
    }
    auto value = it->get<std::string>();
    if (value.empty()) return std::nullopt;
    return value;
}

struct Source {
    std::filesystem::path file;
    Json settings;
};

std::string resolve(const char* variable, const char* key, const std::vector<Source>& files) {
    // A variable that is set but empty counts as unset and does not blank the identifier.
    if (const char* env = std::getenv(variable); env && *env) return env;
    for (const auto& source : files)
        if (auto value = textValue(source.settings, key, source.file)) return *value;
    return {};
}

}  // namespace

AdUnitSettings AdUnitSettings::load(const std::optional<std::filesystem::path>& configDir) {
    std::vector<Source> files;
    auto add = [&files](const std::filesystem::path& file) {
        if (auto json = readSettingsFile(file)) files.push_back({file, std::move(*json)});
    };
    // The order of these two calls is the precedence, since resolve() stops at the first file with
    // a value.
    if (configDir) add(*configDir / kFileName);
    if (auto defaults = resourcePath(kFileName)) add(*defaults);

    AdUnitSettings settings;
    settings.banner_ = resolve(kBannerVariable, kBannerKey, files);
    settings.interstitial_ = resolve(kInterstitialVariable, kInterstitialKey, files);
    return settings;
}

}  // namespace lexivo
