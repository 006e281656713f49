/*
 * Overlays one set of pending changes on a store's rows: edits touch only changes_, fetch merges
 * them into what the store returns, and save passes them to the store's commit and clears them
 * once that succeeds.
 */
#include "storage/StoreContext.h"

namespace lexivo {
namespace {

NSError noStoreError() { return NSError::make(NSCocoaErrorDomain, NSCoreDataError, "The store is not open."); }

}  // namespace

std::optional<std::vector<EntityData>> StoreContext::fetch(NSError* error, bool includesPendingChanges) {
    if (!store_) {
        if (error) *error = noStoreError();
        return std::nullopt;
    }
    auto stored = store_->fetch(error);
    if (!stored || !includesPendingChanges) return stored;
    // With rows 1:30 and 2:45, row 1 deleted, row 2 set to 40 and 50 inserted, the result is 2:40,
    // then 50 without an id.
    std::vector<EntityData> records;
    for (auto& record : *stored) {
        if (changes_.deleted.count(*record.id)) continue;
        if (auto changed = changes_.values.find(*record.id); changed != changes_.values.end())
            record.minTime = changed->second;
        records.push_back(record);
    }
    if (changes_.inserted) records.push_back({std::nullopt, changes_.inserted});
    return records;
}

// Only one unsaved record fits, so a second insert before save replaces the first.
void StoreContext::insert(double minTime) { changes_.inserted = minTime; }

void StoreContext::setMinTime(const EntityData& record, double minTime) {
    if (record.id) changes_.values[*record.id] = minTime;
    else changes_.inserted = minTime;
}

void StoreContext::deleteObject(const EntityData& record) {
    if (!record.id) {
        changes_.inserted.reset();
        return;
    }
    // Spares commit an UPDATE on a row it then deletes.
    changes_.values.erase(*record.id);
    changes_.deleted.insert(*record.id);
}

bool StoreContext::beginWriting(NSError* error) {
    if (store_) return store_->beginWriting(error);
    if (error) *error = noStoreError();
    return false;
}

bool StoreContext::save(NSError* error) {
    if (!hasChanges()) {
        // No commit runs here to end the transaction beginWriting may have opened, so the lock is
        // released explicitly.
        if (store_) store_->endWriting();
        return true;
    }
    if (!store_) {
        if (error) *error = noStoreError();
        return false;
    }
    if (!store_->commit(changes_, error)) return false;
    changes_ = {};
    return true;
}

}  // namespace lexivo
