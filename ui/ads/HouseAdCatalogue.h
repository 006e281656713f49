#pragma once
// The house-ad service's inventory: which ad units it serves and the ads of each, read from
// "house-ads.json" in the resource folder. The file looks like this:
//
//   { "adUnits": {
//       "lexivo-house/banner": { "format": "banner", "refreshSeconds": 30, "ads": [ AD, ... ] },
//       "lexivo-house/interstitial": { "format": "interstitial", "ads": [ AD, ... ] } } }
//
// where an AD is { "headline": "...", "text": "...", "background": "#RRGGBB",
// "foreground": "#RRGGBB", "image": "file.png", "opens": "match" } ("text", "image" and "opens"
// may be left out; "opens" names what a tap on the ad opens, see AdDestination).
// A banner unit with "refreshSeconds" turns to its next ad that often (none: it never turns).
// A damaged inventory does not stop the program: the catalogue is then empty and problem()
// says what is wrong, so every load fails with that as its description.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ads/AdDestination.h"

namespace lexivo {

class HouseAdCatalogue {
public:
    static constexpr const char* kFileName = "house-ads.json";

    enum class Format { Banner, Interstitial };

    struct Ad {
        std::string headline;
        std::string text;
        std::string image;                                  // resource image name; empty for none
        std::uint32_t background;                           // 0xRRGGBB
        std::uint32_t foreground;                           // 0xRRGGBB, the colour of the text
        std::optional<AdDestination> opens = std::nullopt;  // what a tap opens; nothing for none
    };

    struct Unit {
        Format format;
        std::vector<Ad> ads;
        double refreshSeconds = 0;  // 0: the banner keeps its ad
    };

    // Reads the inventory from the resource folder.
    static HouseAdCatalogue load();
    static HouseAdCatalogue fromFile(const std::filesystem::path& file);
    static HouseAdCatalogue parse(std::string_view json);

    // The unit with this identifier, or nullptr when the inventory has none.
    const Unit* unit(std::string_view identifier) const;

    // Empty when the inventory was read; otherwise why it could not be.
    const std::string& problem() const { return problem_; }

    static std::string_view formatName(Format format);

private:
    std::map<std::string, Unit, std::less<>> units_;
    std::string problem_;
};

}  // namespace lexivo
