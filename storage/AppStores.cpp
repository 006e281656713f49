#include "storage/AppStores.h"

#include <system_error>

#include "storage/FileAside.h"
#include "support/Diagnostics.h"
#include "support/Resources.h"

namespace lexivo {
namespace {

AppStores*& scopedCurrent() {
    static AppStores* stores = nullptr;
    return stores;
}

// The stores of the running application: from its launch to its termination.
AppStores*& runningStores() {
    static AppStores* stores = nullptr;
    return stores;
}

void logUnresolved(const NSError& error) {
    diag::systemLog("Unresolved error " + error.description() + ", " + error.userInfoDescription());
}

// The error reported when the main store cannot be opened.
NSError storeInitializationError(const NSError& underlying) {
    return {"YOUR_ERROR_DOMAIN",
            9999,
            {{NSLocalizedDescriptionKey, "Failed to initialize the application's saved data"},
             {NSLocalizedFailureReasonErrorKey, "There was an error creating or loading the application's saved data."},
             {NSUnderlyingErrorKey, underlying.description()}}};
}

}  // namespace

AppStores::~AppStores() {
    if (scopedCurrent() == this) scopedCurrent() = nullptr;
    if (runningStores() == this) runningStores() = nullptr;
}

void AppStores::startRunning() { runningStores() = this; }

void AppStores::stopRunning() {
    // A best time whose save failed is still pending in the main store's context: one more
    // try before the program ends (the store is not opened for it when it never was).
    NSError error;
    if (managedObjectContext_ && !managedObjectContext_->save(&error))
        diag::console("Could not save " + error.description() + ", " + error.userInfoDescription());
    saveContainerChanges();
    if (runningStores() == this) runningStores() = nullptr;
}

const DataPaths& AppStores::paths() {
    if (!paths_) paths_ = DataPaths::resolve();
    return *paths_;
}

StoreContext& AppStores::persistentContainer() {
    if (!persistentContainer_)
        persistentContainer_ = std::make_unique<StoreContext>(
            openStore(applicationDocumentsDirectory() / kContainerFileName, /*isMainStore=*/false));
    return *persistentContainer_;
}

const std::filesystem::path& AppStores::applicationDocumentsDirectory() {
    if (!applicationDocumentsDirectory_) {
        const auto& dir = paths().documentsDirectory;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) diag::systemLog("Could not create the documents directory " + dir.string() + ": " + ec.message());
        applicationDocumentsDirectory_ = dir;
    }
    return *applicationDocumentsDirectory_;
}

bool AppStores::managedObjectModel() {
    if (!managedObjectModel_) {
        const auto file = resourcePath(kModelFileName);
        NSError error = NSError::make(NSCocoaErrorDomain, NSCoreDataError, std::string("The data model is missing."),
                                      {{NSFilePathErrorKey, (resourceDir() / kModelFileName).string()}});
        managedObjectModel_ = file && StoreFile::checkModel(*file, &error);
        if (!*managedObjectModel_) diag::systemLog("Could not load the data model: " + error.description());
    }
    return *managedObjectModel_;
}

std::shared_ptr<StoreFile> AppStores::persistentStoreCoordinator() {
    if (!persistentStoreCoordinator_)
        persistentStoreCoordinator_ = openStore(applicationDocumentsDirectory() / kStoreFileName, /*isMainStore=*/true);
    return *persistentStoreCoordinator_;
}

StoreContext& AppStores::managedObjectContext() {
    if (!managedObjectContext_) managedObjectContext_ = std::make_unique<StoreContext>(persistentStoreCoordinator());
    return *managedObjectContext_;
}

// Opens a store file. One that will never open as it is is kept under a new name (whatever it
// still holds can be recovered by hand) and a new store takes its place, so that the next
// launch is normal. Null when the program goes on without the store.
std::shared_ptr<StoreFile> AppStores::openStore(const std::filesystem::path& url, bool isMainStore) {
    NSError error =
        NSError::make(NSCocoaErrorDomain, NSCoreDataError, "The store cannot be opened without its data model.",
                      {{NSFilePathErrorKey, url.string()}});
    // Without the model the file cannot be checked: it is left alone, whatever it holds.
    if (managedObjectModel())
        if (auto store = StoreFile::open(url, &error)) return store;
    logUnresolved(isMainStore ? storeInitializationError(error) : error);
    if (!StoreFile::isUnreadableStoreError(error)) {
        if (isMainStore) diag::systemLog("Going on without the store; " + url.string() + " is left as it is.");
        return nullptr;
    }
    // SQLite has dealt with any journal of the file while trying to open it (rolled back or
    // discarded), so the file is all there is to keep.
    const auto movedTo = moveFileAside(url, "unreadable");
    if (!movedTo) {
        diag::systemLog("Going on without the store: " + url.string() +
                        " could not be moved aside: " + movedTo.error().message);
        return nullptr;
    }
    diag::systemLog("Moved the unreadable store to " + movedTo->string() + " and started a new one.");
    auto store = StoreFile::open(url, &error);
    if (!store) {
        logUnresolved(storeInitializationError(error));
        diag::systemLog("Going on without the store.");
    }
    return store;
}

void AppStores::saveContainerChanges() {
    // The container holds nothing of the program's: a run that never made it has nothing in
    // it to save, so the container store is neither opened nor created for the save.
    NSError error;
    if (persistentContainer_ && !persistentContainer_->save(&error)) logUnresolved(error);
}

AppStores* AppStores::current() {
    if (auto* stores = scopedCurrent()) return stores;
    return runningStores();
}

AppStores::ScopedCurrent::ScopedCurrent(AppStores& stores) : previous_(scopedCurrent()) { scopedCurrent() = &stores; }

AppStores::ScopedCurrent::~ScopedCurrent() { scopedCurrent() = previous_; }

}  // namespace lexivo
