/*
 * Reads the JSON description into plain values and computes view frames from them. Text flows from
 * load through fromFile to parse, which checks the root, then each view, then both axes of its
 * layout, and throws at the first fault. What parse returns therefore has a class name for each
 * view, no outlet used twice and axes that resolve can compute without further checks. Frames are
 * not stored but worked out from the screen size on request.
 */
#include "app/InterfaceDescription.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "support/BoundedFile.h"
#include "support/Resources.h"

namespace lexivo {
namespace {

// The description names a screen and a few views; a file far larger is not one.
constexpr std::size_t kDescriptionFileLimit = std::size_t{1024} * 1024;

using Json = nlohmann::json;

// Refusing unknown keys catches misspellings: "titel" would otherwise be ignored and the button
// would just stay without its title.
void requireKnownKeys(const Json& object, const std::set<std::string>& known, const std::string& where) {
    for (const auto& [key, value] : object.items())
        if (!known.contains(key)) throw InterfaceError(where + ": unknown key \"" + key + "\"");
}

// Since empty text is refused when the key is present, an empty result always means that the key
// is absent. Callers use this to detect missing required keys.
std::string optionalText(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (!it->is_string() || it->get<std::string>().empty())
        throw InterfaceError(where + ": \"" + key + "\" must be non-empty text");
    return it->get<std::string>();
}

// Absent and zero must stay distinct: "left": 0 is a given term and counts towards the two an axis
// needs, while a missing "left" does not.
std::optional<double> optionalNumber(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_number()) throw InterfaceError(where + ": \"" + key + "\" must be a number");
    return it->get<double>();
}

InterfaceDescription::Axis axis(const Json& layout, const char* leading, const char* length, const char* trailing,
                                const char* centre, const std::string& where) {
    InterfaceDescription::Axis result{optionalNumber(layout, leading, where), optionalNumber(layout, length, where),
                                      optionalNumber(layout, trailing, where), optionalNumber(layout, centre, where)};
    // Counts the given terms apart from the centre. "left" and "right" give 2 and pass; "width"
    // alone gives 1 and fails; "width" with "centerX" also gives 1 but passes as centred. A centre
    // next to "left" or "right" fails even when the count is 2.
    const int edges =
        int(result.leading.has_value()) + int(result.length.has_value()) + int(result.trailing.has_value());
    const bool centred = result.centre && result.length && !result.leading && !result.trailing;
    if (!centred && (result.centre || edges != 2))
        throw InterfaceError(where + ": give exactly two of \"" + leading + "\", \"" + length + "\", \"" + trailing +
                             "\", or \"" + length + "\" with \"" + centre + "\"");
    // Only a length given outright is checked here. One that follows from two margins depends on
    // the screen and is kept from going negative in resolve. Margins and centre offsets may be
    // negative.
    if (result.length && *result.length < 0) throw InterfaceError(where + ": \"" + length + "\" must not be negative");
    return result;
}

InterfaceDescription::View view(const Json& json, std::size_t position) {
    std::string where = "view " + std::to_string(position + 1);
    if (!json.is_object()) throw InterfaceError(where + " must be an object");
    requireKnownKeys(json, {"class", "outlet", "title", "action", "hidden", "layout"}, where);
    InterfaceDescription::View result;
    result.className = optionalText(json, "class", where);
    if (result.className.empty()) throw InterfaceError(where + " lacks \"class\"");
    result.outlet = optionalText(json, "outlet", where);
    // From here on messages name the outlet too, which is easier to find in the file than a
    // position.
    if (!result.outlet.empty()) where += " (outlet " + result.outlet + ")";
    result.title = optionalText(json, "title", where);
    result.action = optionalText(json, "action", where);
    if (auto hidden = json.find("hidden"); hidden != json.end()) {
        if (!hidden->is_boolean()) throw InterfaceError(where + ": \"hidden\" must be true or false");
        result.hidden = hidden->get<bool>();
    }
    // A layout is required even for a hidden view, because both axes must be resolvable when the
    // view is framed.
    auto layout = json.find("layout");
    if (layout == json.end() || !layout->is_object()) throw InterfaceError(where + " lacks a \"layout\" object");
    requireKnownKeys(*layout, {"left", "width", "right", "centerX", "top", "height", "bottom", "centerY"},
                     where + " layout");
    result.horizontal = axis(*layout, "left", "width", "right", "centerX", where);
    result.vertical = axis(*layout, "top", "height", "bottom", "centerY", where);
    return result;
}

}  // namespace

// Relies on the combinations that axis() lets through: the last branch reads leading and trailing
// without testing them, and the centred one reads length, so an axis filled in by hand must keep
// the same rule.
InterfaceDescription::Axis::Span InterfaceDescription::Axis::resolve(double extent) const {
    double start = 0, size = 0;
    if (centre) {
        size = *length;
        // The offset moves the view from the middle: length 320 in an extent of 375 with centre 0
        // starts at 27.5, with centre 10 at 37.5.
        start = (extent - size) / 2 + *centre;
    } else if (leading && length) {
        start = *leading;
        size = *length;
    } else if (length && trailing) {
        size = *length;
        // Measured back from the far edge: extent 667, trailing 10 and length 50 give a start of
        // 607.
        start = extent - *trailing - size;
    } else {
        start = *leading;
        // Margins of 15 and 15 in an extent of 375 leave 345. Margins that together exceed the
        // extent give a size of 0, not a negative one.
        size = std::max(0.0, extent - *leading - *trailing);
    }
    return {start, size};
}

InterfaceDescription::Frame InterfaceDescription::View::frameIn(double screenWidth, double screenHeight) const {
    const auto h = horizontal.resolve(screenWidth);
    const auto v = vertical.resolve(screenHeight);
    return {h.start, v.start, h.length, v.length};
}

InterfaceDescription InterfaceDescription::load() {
    auto file = resourcePath(kFileName);
    if (!file)
        throw InterfaceError(std::string("interface description \"") + kFileName + "\" is missing from " +
                             resourceDir().string());
    return fromFile(*file);
}

InterfaceDescription InterfaceDescription::fromFile(const std::filesystem::path& file) {
    // Read without waiting: a FIFO or a device in the description's place is refused at once.
    const auto read = readBoundedFile(file, kDescriptionFileLimit);
    if (!read.ok()) throw InterfaceError("interface description " + file.string() + " " + read.problem);
    try {
        // parse knows nothing of files, so its message is wrapped here with the path.
        return parse(read.text);
    } catch (const InterfaceError& e) {
        throw InterfaceError("interface description " + file.string() + ": " + e.what());
    }
}

InterfaceDescription InterfaceDescription::parse(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value instead of a library exception,
    // so callers have only InterfaceError to catch.
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) throw InterfaceError("not valid JSON");
    if (!root.is_object()) throw InterfaceError("expected a JSON object");
    requireKnownKeys(root, {"initialViewController", "views"}, "the description");

    InterfaceDescription description;
    description.initialViewController_ = optionalText(root, "initialViewController", "the description");
    if (description.initialViewController_.empty())
        throw InterfaceError("the description lacks \"initialViewController\"");
    auto views = root.find("views");
    if (views == root.end() || !views->is_array()) throw InterfaceError("the description lacks a \"views\" list");
    std::set<std::string> outlets;
    for (std::size_t i = 0; i < views->size(); ++i) {
        View v = view((*views)[i], i);
        // Views without an outlet are left out of the set, so there may be many of them; insert
        // reports false for a name already taken by an earlier view.
        if (!v.outlet.empty() && !outlets.insert(v.outlet).second)
            throw InterfaceError("outlet " + v.outlet + " is connected twice");
        description.views_.push_back(std::move(v));
    }
    return description;
}

// The pointer leads into views_, so it is valid only while this description lives and is not
// assigned to.
const InterfaceDescription::View* InterfaceDescription::outlet(std::string_view name) const {
    auto it = std::find_if(views_.begin(), views_.end(), [name](const View& v) { return v.outlet == name; });
    return it == views_.end() ? nullptr : &*it;
}

// Stops at the first missing name in the order given, so a description lacking several outlets
// reports one at a time.
void InterfaceDescription::requireOutlets(const std::vector<std::string>& names) const {
    for (const auto& name : names)
        if (!outlet(name)) throw InterfaceError("outlet " + name + " is not connected");
}

}  // namespace lexivo
