/*
 * Turns the JSON text of a data model into checked entity descriptions and a fingerprint of what
 * they store. Both ways in end in fromText(), which parses the text, passes each entity node to
 * parseEntity() and computes the fingerprint once the list is complete. The helpers report a bad
 * model by throwing; fromText() turns that into an NSError and a null result, so a caller gets a
 * whole model or none.
 */
#include "storage/NSManagedObjectModel.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "storage/NSManagedObject.h"

namespace lexivo {
namespace {

using nlohmann::json;

// Entity and attribute names become SQL identifiers, so only plain names are accepted.
bool isPlainName(const std::string& name) {
    // Built once, as compiling a regex is costly. regex_match() has to cover the whole string, so
    // a name has 1 to 64 characters: "word_1" passes, "1word", "a b" and the empty name do not.
    static const std::regex pattern("[A-Za-z_][A-Za-z0-9_]{0,63}");
    return std::regex_match(name, pattern);
}

std::string requireName(const json& node, const char* what) {
    // The order matters: operator[] on a const json must not be asked for an absent key, so
    // contains() comes first.
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string())
        throw std::invalid_argument(std::string(what) + " without a \"name\"");
    auto name = node["name"].get<std::string>();
    if (!isPlainName(name))
        throw std::invalid_argument(std::string(what) + " name \"" + name + "\" is not a plain identifier");
    return name;
}

std::shared_ptr<const NSEntityDescription> parseEntity(const json& node,
                                                       const NSManagedObjectModel::Classes& classes) {
    auto entity = std::make_shared<NSEntityDescription>();
    entity->name = requireName(node, "entity");
    // A missing class falls back to the default, but a class that is not a string makes value()
    // throw, which refuses the whole model.
    entity->managedObjectClassName = node.value("class", std::string("NSManagedObject"));
    const auto& attributes = node.contains("attributes") ? node["attributes"] : json::array();
    if (!attributes.is_array()) throw std::invalid_argument("entity " + entity->name + ": \"attributes\" is not a list");
    std::set<std::string> seen;
    for (const auto& attribute : attributes) {
        auto name = requireName(attribute, "attribute");
        if (name == "id") throw std::invalid_argument("attribute name \"id\" is reserved");
        if (attribute.value("type", std::string()) != "double")
            throw std::invalid_argument("attribute " + entity->name + "." + name + ": only type \"double\" is supported");
        if (!seen.insert(name).second) throw std::invalid_argument("attribute " + entity->name + "." + name + " twice");
        entity->attributes.push_back(name);
    }
    auto found = classes.find(entity->managedObjectClassName);
    entity->factory = found != classes.end() ? found->second : makeManagedObject<NSManagedObject>;
    return entity;
}

// Sorting makes the text independent of the order in the file; the model's name and the class
// names are left out. Entities B (y, x) and A (no attributes) give
// {"A":{},"B":{"x":"double","y":"double"}}. The type is a constant because parseEntity() accepts
// no other; a second type would have to reach this text too.
std::string fingerprintOf(const std::vector<std::shared_ptr<const NSEntityDescription>>& entities) {
    std::map<std::string, std::set<std::string>> canonical;  // sorted on both levels
    for (const auto& entity : entities)
        canonical[entity->name].insert(entity->attributes.begin(), entity->attributes.end());
    json out = json::object();
    for (const auto& [entity, attributes] : canonical) {
        json fields = json::object();
        for (const auto& attribute : attributes) fields[attribute] = "double";
        out[entity] = fields;
    }
    return out.dump();
}

NSError modelError(const std::string& source, const std::string& reason) {
    return NSError::make(NSCocoaErrorDomain, NSFileReadCorruptFileError,
                         "The data model could not be read: " + reason,
                         {{NSFilePathErrorKey, source}});
}

}  // namespace

std::shared_ptr<NSManagedObjectModel> NSManagedObjectModel::initWithContentsOfURL(
    const std::filesystem::path& file, const Classes& classes, NSError* error) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file ends
    // here too, and not as a JSON error.
    if (!(in && text << in.rdbuf())) {
        if (error) *error = modelError(file.string(), "the file cannot be read");
        return nullptr;
    }
    return fromText(text.str(), file.string(), classes, error);
}

std::shared_ptr<NSManagedObjectModel> NSManagedObjectModel::fromText(const std::string& text,
                                                                     const std::string& source,
                                                                     const Classes& classes,
                                                                     NSError* error) {
    try {
        const json document = json::parse(text);
        if (!document.is_object() || !document.contains("entities") || !document["entities"].is_array())
            throw std::invalid_argument("no \"entities\" list");
        auto model = std::make_shared<NSManagedObjectModel>();
        model->name_ = document.value("name", std::string());
        std::set<std::string> seen;
        for (const auto& node : document["entities"]) {
            auto entity = parseEntity(node, classes);
            // Checked before the move below, which leaves `entity` null. Unique names let
            // entityNamed() stop at its first match.
            if (!seen.insert(entity->name).second) throw std::invalid_argument("entity " + entity->name + " twice");
            model->entities_.push_back(std::move(entity));
        }
        model->fingerprint_ = fingerprintOf(model->entities_);
        return model;
    } catch (const std::exception& e) {  // json::exception and our own checks
        if (error) *error = modelError(source, e.what());
        return nullptr;
    }
}

std::shared_ptr<const NSEntityDescription> NSManagedObjectModel::entityNamed(const std::string& name) const {
    for (const auto& entity : entities_)
        if (entity->name == name) return entity;
    return nullptr;
}

}  // namespace lexivo
