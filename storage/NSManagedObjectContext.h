#pragma once
// The scratch pad through which the program reads and writes its records. Inserts, changes
// and deletions stay pending here until `save` writes all of them in one transaction; a save
// that fails keeps them pending for the next one. A fetch sees the pending state: inserted
// records are included, deleted ones left out, changed values kept. Each stored record is one
// object for the life of the context.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/NSError.h"
#include "storage/NSFetchRequest.h"
#include "storage/NSManagedObject.h"
#include "storage/NSPersistentStoreCoordinator.h"

namespace lexivo {

enum class NSManagedObjectContextConcurrencyType { MainQueue, PrivateQueue };

class NSManagedObjectContext {
public:
    explicit NSManagedObjectContext(NSManagedObjectContextConcurrencyType type);
    NSManagedObjectContext(const NSManagedObjectContext&) = delete;
    NSManagedObjectContext& operator=(const NSManagedObjectContext&) = delete;

    void setPersistentStoreCoordinator(std::shared_ptr<NSPersistentStoreCoordinator> coordinator);
    const std::shared_ptr<NSPersistentStoreCoordinator>& persistentStoreCoordinator() const { return coordinator_; }
    NSManagedObjectContextConcurrencyType concurrencyType() const { return type_; }

    // The entity of that name in the coordinator's model, or null.
    std::shared_ptr<const NSEntityDescription> entityForName(const std::string& name) const;

    // A new record of `entity` (which must not be null), pending until saved.
    std::shared_ptr<NSManagedObject> insertNewObject(const std::shared_ptr<const NSEntityDescription>& entity);
    // Marks a record for deletion (an unsaved one is simply dropped).
    void deleteObject(const std::shared_ptr<NSManagedObject>& object);

    // All records of the entity, stored order first, then unsaved inserts. Nothing on failure.
    std::optional<std::vector<std::shared_ptr<NSManagedObject>>> executeFetchRequest(
        const NSFetchRequest& request, NSError* error = nullptr);

    // Holds the store's write lock from now until the next save, so that another program
    // cannot change what is fetched in between (a record read, compared and written back is
    // one step). False with `error` when the lock cannot be had; the context works on without.
    bool beginWriting(NSError* error = nullptr);

    bool hasChanges() const;
    // Writes every pending insert, change and deletion in one transaction, and gives back the
    // write lock. True when nothing was pending or everything was written; false (with
    // `error`) leaves all of it pending.
    bool save(NSError* error = nullptr);

private:
    using Key = std::pair<std::string, std::int64_t>;  // entity name, record identity

    SQLitePersistentStore* store() const;
    std::shared_ptr<NSManagedObject> objectForRow(const std::shared_ptr<const NSEntityDescription>& entity,
                                                  SQLitePersistentStore::Row&& row);
    bool isPendingDeletion(const NSManagedObject* object) const;
    SQLitePersistentStore::Changes pendingChanges() const;
    void didSave(const std::vector<std::int64_t>& insertedIds);

    NSManagedObjectContextConcurrencyType type_;
    std::shared_ptr<NSPersistentStoreCoordinator> coordinator_;
    std::map<Key, std::shared_ptr<NSManagedObject>> registered_;
    std::vector<std::shared_ptr<NSManagedObject>> inserted_;
    std::vector<std::shared_ptr<NSManagedObject>> deleted_;
};

}  // namespace lexivo
