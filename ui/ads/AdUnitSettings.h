#pragma once
// The two ad unit identifiers the program asks the advertising service for. They belong to the
// operator's account, so they are deployment settings, never constants in the code. Each one is
// taken from the first of these that has it:
//   1. the environment: LEXIVO_BANNER_AD_UNIT / LEXIVO_INTERSTITIAL_AD_UNIT;
//   2. "ad-units.json" in the user's config directory;
//   3. "ad-units.json" in the resource folder (the deployment defaults).
// Both files hold one JSON object: {"bannerAdUnit": "...", "interstitialAdUnit": "..."}.
// A file that cannot be read or parsed (a folder, a device or FIFO, more than
// kSettingsFileLimit bytes), or a value that is not text, is reported on standard error and
// skipped; an identifier found nowhere stays empty and the ad load reports it.

#include <filesystem>
#include <optional>
#include <string>

namespace lexivo {

class AdUnitSettings {
public:
    static constexpr const char* kFileName = "ad-units.json";
    static constexpr const char* kBannerVariable = "LEXIVO_BANNER_AD_UNIT";
    static constexpr const char* kInterstitialVariable = "LEXIVO_INTERSTITIAL_AD_UNIT";
    static constexpr const char* kBannerKey = "bannerAdUnit";
    static constexpr const char* kInterstitialKey = "interstitialAdUnit";

    // Resolves both identifiers. configDir is the user's config directory (none: skip step 2);
    // the deployment defaults are looked up through resourcePath().
    static AdUnitSettings load(const std::optional<std::filesystem::path>& configDir);

    const std::string& bannerAdUnitID() const { return banner_; }
    const std::string& interstitialAdUnitID() const { return interstitial_; }

private:
    std::string banner_;
    std::string interstitial_;
};

}  // namespace lexivo
