#pragma once
// A record of the store as the program sees it: values by attribute key. Changes stay in the
// object (and in its context's list of pending work) until the context saves.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/NSEntityDescription.h"

namespace lexivo {

class NSManagedObject {
public:
    explicit NSManagedObject(std::shared_ptr<const NSEntityDescription> entity);
    virtual ~NSManagedObject() = default;
    NSManagedObject(const NSManagedObject&) = delete;
    NSManagedObject& operator=(const NSManagedObject&) = delete;

    const NSEntityDescription& entity() const { return *entity_; }

    // Reading or writing a key the entity does not have is a programming error and throws
    // std::invalid_argument. An attribute that holds no value reads as nothing.
    std::optional<double> valueForKey(const std::string& key) const;
    void setValueForKey(std::optional<double> value, const std::string& key);

    // True while a value changed since the object was last saved or read from the store.
    bool isUpdated() const { return updated_; }

private:
    friend class NSManagedObjectContext;

    std::size_t indexOf(const std::string& key) const;

    std::shared_ptr<const NSEntityDescription> entity_;
    std::vector<std::optional<double>> values_;
    std::optional<std::int64_t> rowId_;  // set once the object is in the store file
    bool updated_ = false;
};

// The factory the data model uses for a record class T.
template <class T>
std::shared_ptr<NSManagedObject> makeManagedObject(std::shared_ptr<const NSEntityDescription> entity) {
    return std::make_shared<T>(std::move(entity));
}

}  // namespace lexivo
