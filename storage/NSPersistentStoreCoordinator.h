#pragma once
// Joins the data model to a store file. Until a store has been added (or when adding it
// failed) the coordinator has none, and every read or write through it reports an error.

#include <filesystem>
#include <memory>

#include "storage/NSError.h"
#include "storage/NSManagedObjectModel.h"
#include "storage/SQLitePersistentStore.h"

namespace lexivo {

inline constexpr const char* NSSQLiteStoreType = "SQLite";

class NSPersistentStoreCoordinator {
public:
    // `model` may be null when the model could not be loaded; no store can be added then.
    explicit NSPersistentStoreCoordinator(std::shared_ptr<const NSManagedObjectModel> model);

    const std::shared_ptr<const NSManagedObjectModel>& managedObjectModel() const { return model_; }

    // Opens the SQLite store at `url`, creating it when absent. Returns false and fills
    // `error` when the file cannot be opened; the coordinator then stays without a store.
    bool addPersistentStore(const std::filesystem::path& url, NSError* error);

    SQLitePersistentStore* persistentStore() const { return store_.get(); }

    // The error reported by reads and writes while there is no store.
    static NSError noStoreError();

private:
    std::shared_ptr<const NSManagedObjectModel> model_;
    std::unique_ptr<SQLitePersistentStore> store_;
};

}  // namespace lexivo
