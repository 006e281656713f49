/*
 * Tracks records in three collections: registered_ for those with a row in the store, inserted_
 * for new ones and deleted_ for removals waiting to be saved. A fetch merges the file's rows with
 * these, and save turns them into one set of changes for the store to commit. Only after the
 * commit succeeds does didSave move the inserts into registered_ and clear the pending lists, so a
 * failed save loses nothing. To guard a read-compare-write step, call beginWriting before the
 * fetch and save after it.
 */
#include "storage/NSManagedObjectContext.h"

#include <algorithm>
#include <stdexcept>

namespace lexivo {

NSManagedObjectContext::NSManagedObjectContext(NSManagedObjectContextConcurrencyType type) : type_(type) {}

void NSManagedObjectContext::setPersistentStoreCoordinator(std::shared_ptr<NSPersistentStoreCoordinator> coordinator) {
    coordinator_ = std::move(coordinator);
}

SQLitePersistentStore* NSManagedObjectContext::store() const {
    return coordinator_ ? coordinator_->persistentStore() : nullptr;
}

std::shared_ptr<const NSEntityDescription> NSManagedObjectContext::entityForName(const std::string& name) const {
    if (!coordinator_ || !coordinator_->managedObjectModel()) return nullptr;
    return coordinator_->managedObjectModel()->entityNamed(name);
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::insertNewObject(
    const std::shared_ptr<const NSEntityDescription>& entity) {
    if (!entity) throw std::invalid_argument("insertNewObject needs an entity of the model");
    auto object = entity->factory(entity);
    // A new record is written because it is in inserted_, so a flag set while the factory built it
    // is not needed.
    object->updated_ = false;
    inserted_.push_back(object);
    return object;
}

void NSManagedObjectContext::deleteObject(const std::shared_ptr<NSManagedObject>& object) {
    if (!object) return;
    auto unsaved = std::find(inserted_.begin(), inserted_.end(), object);
    if (unsaved != inserted_.end()) {
        inserted_.erase(unsaved);
        return;
    }
    // A repeated delete adds nothing, and an object that has no row and is not in inserted_ is
    // ignored. The row id required here is what pendingChanges and didSave later dereference.
    if (object->rowId_ && !isPendingDeletion(object.get())) deleted_.push_back(object);
}

// Compares addresses, which works for fetched records because objectForRow hands out the same
// object for the same row.
bool NSManagedObjectContext::isPendingDeletion(const NSManagedObject* object) const {
    return std::any_of(deleted_.begin(), deleted_.end(), [object](const auto& d) { return d.get() == object; });
}

std::optional<std::vector<std::shared_ptr<NSManagedObject>>> NSManagedObjectContext::executeFetchRequest(
    const NSFetchRequest& request, NSError* error) {
    auto* file = store();
    if (!file) {
        if (error) *error = NSPersistentStoreCoordinator::noStoreError();
        return std::nullopt;
    }
    auto entity = entityForName(request.entityName);
    if (!entity) {
        if (error)
            *error = NSError::make(NSCocoaErrorDomain, NSCoreDataError,
                                   "The data model has no entity named " + request.entityName + ".");
        return std::nullopt;
    }
    auto rows = file->fetch(*entity, error);
    if (!rows) return std::nullopt;
    std::vector<std::shared_ptr<NSManagedObject>> objects;
    // Objects built in this branch hold the file's values and are not put in registered_, so
    // changing one neither shows in hasChanges nor reaches the file through save.
    if (!request.includesPendingChanges) {
        for (auto& row : *rows) {
            auto object = entity->factory(entity);
            object->rowId_ = row.id;
            object->values_ = std::move(row.values);
            objects.push_back(std::move(object));
        }
        return objects;
    }
    for (auto& row : *rows) {
        auto object = objectForRow(entity, std::move(row));
        if (!isPendingDeletion(object.get())) objects.push_back(std::move(object));
    }
    // Unsaved records have no row for the fetch to return, so they are added here, in the order
    // they were inserted.
    for (const auto& object : inserted_)
        if (object->entity().name == entity->name) objects.push_back(object);
    return objects;
}

// The one object of a stored record: values come from the file unless the program changed
// them and has not saved yet.
std::shared_ptr<NSManagedObject> NSManagedObjectContext::objectForRow(
    const std::shared_ptr<const NSEntityDescription>& entity, SQLitePersistentStore::Row&& row) {
    // Row ids are looked up together with the entity name, so equal ids in two entities stay
    // apart. A first sighting creates an empty slot, filled just below.
    auto& slot = registered_[{entity->name, row.id}];
    if (!slot) {
        slot = entity->factory(entity);
        slot->rowId_ = row.id;
    }
    // If the file holds 12.0 and the program has set 9.5 without saving, the fetch keeps 9.5; an
    // unchanged object takes the file's current values.
    if (!slot->updated_) slot->values_ = std::move(row.values);
    return slot;
}

bool NSManagedObjectContext::hasChanges() const {
    if (!inserted_.empty() || !deleted_.empty()) return true;
    return std::any_of(registered_.begin(), registered_.end(), [](const auto& e) { return e.second->updated_; });
}

SQLitePersistentStore::Changes NSManagedObjectContext::pendingChanges() const {
    SQLitePersistentStore::Changes changes;
    for (const auto& object : inserted_) changes.inserts.push_back({object->entity_, object->values_});
    // A record both changed and deleted goes out only as a delete.
    for (const auto& [key, object] : registered_)
        if (object->updated_ && !isPendingDeletion(object.get()))
            changes.updates.push_back({object->entity_, key.second, object->values_});
    for (const auto& object : deleted_) changes.deletes.push_back({object->entity_, *object->rowId_});
    return changes;
}

bool NSManagedObjectContext::beginWriting(NSError* error) {
    auto* file = store();
    if (!file) {
        if (error) *error = NSPersistentStoreCoordinator::noStoreError();
        return false;
    }
    return file->beginWriting(error);
}

bool NSManagedObjectContext::save(NSError* error) {
    auto* file = store();
    if (!hasChanges()) {
        // With nothing to write there is no commit, so a lock taken by beginWriting has to be
        // given back here.
        if (file) file->endWriting();
        return true;
    }
    if (!file) {
        if (error) *error = NSPersistentStoreCoordinator::noStoreError();
        return false;
    }
    auto ids = file->commit(pendingChanges(), error);
    if (!ids) return false;
    didSave(*ids);
    return true;
}

// Only after the transaction committed: the objects now match the file.
void NSManagedObjectContext::didSave(const std::vector<std::int64_t>& insertedIds) {
    // Ids are matched to objects by position: pendingChanges lists the inserts in inserted_ order,
    // and the store must return one id for each in that same order.
    for (std::size_t i = 0; i < inserted_.size(); ++i) {
        auto& object = inserted_[i];
        object->rowId_ = insertedIds[i];
        object->updated_ = false;
        registered_[{object->entity_->name, insertedIds[i]}] = object;
    }
    inserted_.clear();
    // Erased while deleted_ still holds the object, whose entity name and row id form the key.
    // Left registered, a removed record that had been changed would keep hasChanges true.
    for (const auto& object : deleted_) registered_.erase({object->entity_->name, *object->rowId_});
    deleted_.clear();
    for (auto& [key, object] : registered_) object->updated_ = false;
}

}  // namespace lexivo
