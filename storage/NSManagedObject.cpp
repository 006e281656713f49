/*
 * Holds one record's values by position, in step with the entity's attribute list; both accessors
 * go through indexOf, which turns a key into that position.
 */
#include "storage/NSManagedObject.h"

#include <stdexcept>

namespace lexivo {

NSManagedObject::NSManagedObject(std::shared_ptr<const NSEntityDescription> entity)
    : entity_(std::move(entity)), values_(entity_->attributes.size()) {}

std::optional<double> NSManagedObject::valueForKey(const std::string& key) const {
    return values_[indexOf(key)];
}

void NSManagedObject::setValueForKey(std::optional<double> value, const std::string& key) {
    values_[indexOf(key)] = value;
    // Set even when the new value equals the old one, so the record counts as changed.
    updated_ = true;
}

std::size_t NSManagedObject::indexOf(const std::string& key) const {
    if (auto index = entity_->attributeIndex(key)) return *index;
    throw std::invalid_argument("entity " + entity_->name + " has no attribute \"" + key + "\"");
}

}  // namespace lexivo
