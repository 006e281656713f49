#pragma once
// One entity of the data model: its name, the record class that stands for it and its
// attributes. Every attribute is a double (the only type the program stores).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lexivo {

class NSManagedObject;
struct NSEntityDescription;

using ManagedObjectFactory =
    std::function<std::shared_ptr<NSManagedObject>(std::shared_ptr<const NSEntityDescription>)>;

struct NSEntityDescription {
    std::string name;
    std::string managedObjectClassName;
    std::vector<std::string> attributes;  // all of type double
    ManagedObjectFactory factory;         // builds an object of managedObjectClassName

    // Position of an attribute in `attributes`, or nothing for an unknown key.
    std::optional<std::size_t> attributeIndex(const std::string& key) const {
        for (std::size_t i = 0; i < attributes.size(); ++i)
            if (attributes[i] == key) return i;
        return std::nullopt;
    }
};

}  // namespace lexivo
