/*
 * Turns the JSON inventory into units with their ads, all or nothing. load locates the file,
 * fromFile reads it within a size limit, and parse builds the units through helpers that each
 * check one piece and throw BadInventory at the first fault. parse catches that and the JSON
 * library's own errors, so a failure reaches the caller as a catalogue with a problem text and no
 * units. The "where" string handed down names the unit and ad for that text.
 */
#include "ui/ads/HouseAdCatalogue.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "support/BoundedFile.h"
#include "support/Resources.h"

namespace lexivo {
namespace {

using Json = nlohmann::json;

// The inventory holds a few ads; a file far larger is not one.
constexpr std::size_t kInventoryFileLimit = std::size_t{1024} * 1024;

// Thrown while parsing; the message becomes the catalogue's problem().
struct BadInventory : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An optional key that is absent gives the same empty text as one set to "". A key that is present
// with another type, null included, throws even when it is optional.
std::string text(const Json& object, const char* key, const std::string& where, bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) throw BadInventory(where + " lacks \"" + key + "\"");
        return {};
    }
    if (!it->is_string()) throw BadInventory(where + ": \"" + key + "\" must be text");
    return it->get<std::string>();
}

std::uint32_t colour(const Json& object, const char* key, const std::string& where) {
    const std::string value = text(object, key, where, true);
    // The length is tested before value[0] is read. Once all three tests pass, stoul gets exactly
    // six hex digits and cannot throw: "#1A2B3C" gives 0x1A2B3C.
    const bool wellFormed = value.size() == 7 && value[0] == '#' &&
                            value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!wellFormed) throw BadInventory(where + ": \"" + key + "\" must look like #RRGGBB");
    return static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16));
}

HouseAdCatalogue::Format format(const Json& unit, const std::string& where) {
    const std::string name = text(unit, "format", where, true);
    if (name == "banner") return HouseAdCatalogue::Format::Banner;
    if (name == "interstitial") return HouseAdCatalogue::Format::Interstitial;
    throw BadInventory(where + ": unknown format \"" + name + "\" (banner or interstitial)");
}

HouseAdCatalogue::Ad ad(const Json& json, const std::string& where) {
    if (!json.is_object()) throw BadInventory(where + " must be an object");
    HouseAdCatalogue::Ad result;
    result.headline = text(json, "headline", where, true);
    result.text = text(json, "text", where, false);
    result.image = text(json, "image", where, false);
    result.background = colour(json, "background", where);
    result.foreground = colour(json, "foreground", where);
    // An absent and an empty "opens" both mean that a tap opens nothing; a name that is given but
    // not recognised fails the whole inventory.
    if (const std::string opens = text(json, "opens", where, false); !opens.empty()) {
        result.opens = adDestinationNamed(opens);
        if (!result.opens)
            throw BadInventory(where +
                               ": \"opens\" names no screen (flashcards, test, learn, match, review or search)");
    }
    return result;
}

}  // namespace

HouseAdCatalogue HouseAdCatalogue::load() {
    auto file = resourcePath(kFileName);
    if (!file) {
        HouseAdCatalogue empty;
        empty.problem_ = std::string("the house-ad inventory \"") + kFileName + "\" is missing from the resources";
        return empty;
    }
    return fromFile(*file);
}

HouseAdCatalogue HouseAdCatalogue::fromFile(const std::filesystem::path& file) {
    // Read without waiting: a FIFO or a device in the inventory's place is refused at once.
    const auto read = readBoundedFile(file, kInventoryFileLimit);
    if (!read.ok()) {
        HouseAdCatalogue empty;
        empty.problem_ = "the house-ad inventory " + file.string() + " " + read.problem;
        return empty;
    }
    return parse(read.text);
}

HouseAdCatalogue HouseAdCatalogue::parse(std::string_view json) {
    HouseAdCatalogue catalogue;
    try {
        Json root = Json::parse(json);
        auto units = root.find("adUnits");
        // find gives end() on a JSON value that is not an object, so the lookup may come before
        // the type check.
        if (!root.is_object() || units == root.end() || !units->is_object())
            throw BadInventory("expected an object with \"adUnits\"");
        for (const auto& [identifier, unitJson] : units->items()) {
            const std::string where = "ad unit \"" + identifier + "\"";
            if (!unitJson.is_object()) throw BadInventory(where + " must be an object");
            Unit unit{format(unitJson, where), {}, 0};
            if (auto refresh = unitJson.find("refreshSeconds"); refresh != unitJson.end()) {
                // The type is tested first because get<double> throws on text. An explicit 0
                // passes and equals leaving the key out: no refresh.
                if (!refresh->is_number() || refresh->get<double>() < 0)
                    throw BadInventory(where + ": \"refreshSeconds\" must be a number of seconds, 0 or more");
                unit.refreshSeconds = refresh->get<double>();
            }
            auto ads = unitJson.find("ads");
            // An empty list is refused here because HouseAdService::nextAd takes a remainder by
            // the number of ads, which must not be zero.
            if (ads == unitJson.end() || !ads->is_array() || ads->empty())
                throw BadInventory(where + " needs a non-empty \"ads\" list");
            // Messages count ads from 1, so a fault in the second entry is reported as "ad 2".
            for (std::size_t i = 0; i < ads->size(); ++i)
                unit.ads.push_back(ad((*ads)[i], where + " ad " + std::to_string(i + 1)));
            catalogue.units_.emplace(identifier, std::move(unit));
        }
    } catch (const nlohmann::json::exception& e) {
        // Units read before the fault are dropped too, so a damaged file never serves a part of
        // its ads.
        catalogue.units_.clear();
        catalogue.problem_ = std::string("the house-ad inventory is not valid JSON: ") + e.what();
    } catch (const BadInventory& e) {
        catalogue.units_.clear();
        catalogue.problem_ = std::string("the house-ad inventory is damaged: ") + e.what();
    }
    return catalogue;
}

const HouseAdCatalogue::Unit* HouseAdCatalogue::unit(std::string_view identifier) const {
    // The map's std::less<> comparison lets find take the string_view without building a string.
    // The pointer returned points into this catalogue and must not outlive it.
    auto it = units_.find(identifier);
    return it == units_.end() ? nullptr : &it->second;
}

std::string_view HouseAdCatalogue::formatName(Format format) {
    return format == Format::Banner ? "banner" : "interstitial";
}

}  // namespace lexivo
