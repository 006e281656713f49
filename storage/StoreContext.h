#pragma once
// The scratch pad through which the program reads and writes its records. Inserts, changes
// and deletions stay pending here until save() writes all of them in one transaction; a save
// that fails keeps them pending for the next one. A fetch sees the pending state: the unsaved
// record is included, deleted ones are left out, changed values kept.

#include <memory>
#include <optional>
#include <vector>

#include "storage/EntityData.h"
#include "storage/NSError.h"
#include "storage/StoreFile.h"

namespace lexivo {

class StoreContext {
public:
    // Without a store every fetch and every save with something pending fails.
    explicit StoreContext(std::shared_ptr<StoreFile> store) : store_(std::move(store)) {}

    const std::shared_ptr<StoreFile>& store() const { return store_; }

    // All records, stored ones first, in a stable order; with includesPendingChanges false, as
    // the file holds them. Nothing on failure.
    std::optional<std::vector<EntityData>> fetch(NSError* error, bool includesPendingChanges = true);

    void insert(double minTime);
    void setMinTime(const EntityData& record, double minTime);
    void deleteObject(const EntityData& record);

    // Holds the store's write lock from now until the next save, so that another program
    // cannot change what is fetched in between. False with `error` when the lock cannot be
    // had; the context works on without.
    bool beginWriting(NSError* error = nullptr);

    bool hasChanges() const { return !changes_.empty(); }
    // Writes everything pending in one transaction and gives back the write lock. True when
    // nothing was pending or everything was written; false (with `error`) keeps it pending.
    bool save(NSError* error = nullptr);

private:
    std::shared_ptr<StoreFile> store_;
    StoreFile::Changes changes_;
};

}  // namespace lexivo
