/*
 * Opens a SQLite store for a given model and owns it; without a model it refuses before touching
 * the file.
 */
#include "storage/NSPersistentStoreCoordinator.h"

namespace lexivo {

NSPersistentStoreCoordinator::NSPersistentStoreCoordinator(std::shared_ptr<const NSManagedObjectModel> model)
    : model_(std::move(model)) {}

bool NSPersistentStoreCoordinator::addPersistentStore(const std::filesystem::path& url, NSError* error) {
    if (!model_) {
        // Without the model, the file cannot be checked: it is left alone, whatever it holds.
        if (error)
            *error = NSError::make(NSCocoaErrorDomain, NSCoreDataError,
                                   "The store cannot be opened without its data model.",
                                   {{NSFilePathErrorKey, url.string()}});
        return false;
    }
    // The result replaces the store held so far, also when it is null: a failed second call leaves
    // the coordinator with no store, not with the earlier one.
    store_ = SQLitePersistentStore::open(url, model_, error);
    return store_ != nullptr;
}

NSError NSPersistentStoreCoordinator::noStoreError() {
    return NSError::make(NSCocoaErrorDomain, NSCoreDataError, "The persistent store coordinator has no store.");
}

}  // namespace lexivo
