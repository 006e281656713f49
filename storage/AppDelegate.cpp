#include "storage/AppDelegate.h"

#include <system_error>

#include "storage/EntityData.h"
#include "storage/SQLitePersistentStore.h"
#include "support/Diagnostics.h"
#include "support/Resources.h"

namespace lexivo {
namespace {

AppDelegate*& scopedCurrent() {
    static AppDelegate* delegate = nullptr;
    return delegate;
}

// The delegate of the running application: from its launch to its termination.
AppDelegate*& runningDelegate() {
    static AppDelegate* delegate = nullptr;
    return delegate;
}

std::function<void()>& advertisingServiceStarter() {
    static std::function<void()> starter;
    return starter;
}

const NSManagedObjectModel::Classes& recordClasses() {
    static const NSManagedObjectModel::Classes classes = {{"EntityData", makeManagedObject<EntityData>}};
    return classes;
}

void logUnresolved(const NSError& error) {
    diag::systemLog("Unresolved error " + error.description() + ", " + error.userInfoDescription());
}

// The error the delegate reports when the main store cannot be opened.
NSError storeInitializationError(const NSError& underlying) {
    return NSError("YOUR_ERROR_DOMAIN", 9999,
                   {{NSLocalizedDescriptionKey, std::string("Failed to initialize the application's saved data")},
                    {NSLocalizedFailureReasonErrorKey,
                     std::string("There was an error creating or loading the application's saved data.")},
                    {NSUnderlyingErrorKey, std::make_shared<const NSError>(underlying)}});
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::AppDelegate(DataPaths paths) : paths_(std::move(paths)) {}

AppDelegate::~AppDelegate() {
    if (scopedCurrent() == this) scopedCurrent() = nullptr;
    if (runningDelegate() == this) runningDelegate() = nullptr;
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) {
    runningDelegate() = this;
    if (const auto& start = advertisingServiceStarter()) start();
    return true;
}

void AppDelegate::applicationWillTerminate(UIApplication&) {
    // A best time whose save failed is still pending in the main store's context: one more
    // try before the program ends (the store is not opened for it when it never was).
    if (managedObjectContext_ && managedObjectContext_->hasChanges()) {
        NSError error;
        if (!managedObjectContext_->save(&error))
            diag::console("Could not save " + error.description() + ", " + error.userInfoDescription());
    }
    saveContainerChanges();
    if (runningDelegate() == this) runningDelegate() = nullptr;
}

void AppDelegate::setAdvertisingServiceStarter(std::function<void()> starter) {
    advertisingServiceStarter() = std::move(starter);
}

const DataPaths& AppDelegate::paths() {
    if (!paths_) paths_ = DataPaths::resolve();
    return *paths_;
}

NSPersistentContainer& AppDelegate::persistentContainer() {
    if (!persistentContainer_) {
        persistentContainer_ =
            std::make_unique<NSPersistentContainer>(kContainerName, paths().documentsDirectory, recordClasses());
        // The container holds no data: a store that cannot be loaded is reported and the
        // program carries on (it only matters at termination). A file that will never open is
        // set aside as the main store's is, so that it is reported once, not at every exit.
        std::optional<std::filesystem::path> unreadable;
        persistentContainer_->loadPersistentStores(
            [&unreadable](const NSPersistentStoreDescription& description, const NSError* error) {
                if (!error) return;
                logUnresolved(*error);
                if (SQLitePersistentStore::isUnreadableStoreError(*error)) unreadable = description.url;
            });
        const auto& coordinator = persistentContainer_->viewContext().persistentStoreCoordinator();
        if (unreadable && coordinator) recoverUnreadableStore(*coordinator, *unreadable);
    }
    return *persistentContainer_;
}

const std::filesystem::path& AppDelegate::applicationDocumentsDirectory() {
    if (!applicationDocumentsDirectory_) {
        const auto& dir = paths().documentsDirectory;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) diag::systemLog("Could not create the documents directory " + dir.string() + ": " + ec.message());
        applicationDocumentsDirectory_ = dir;
    }
    return *applicationDocumentsDirectory_;
}

std::shared_ptr<const NSManagedObjectModel> AppDelegate::managedObjectModel() {
    if (!managedObjectModel_) {
        const std::string fileName = std::string(kModelName) + ".momd";
        NSError error;
        std::shared_ptr<const NSManagedObjectModel> model;
        if (auto file = resourcePath(fileName)) {
            model = NSManagedObjectModel::initWithContentsOfURL(*file, recordClasses(), &error);
        } else {
            error = NSError::make(NSCocoaErrorDomain, NSCoreDataError, "The data model " + fileName + " is missing.",
                                  {{NSFilePathErrorKey, (resourceDir() / fileName).string()}});
        }
        if (!model) diag::systemLog("Could not load the data model: " + error.description());
        managedObjectModel_ = model;
    }
    return *managedObjectModel_;
}

std::shared_ptr<NSPersistentStoreCoordinator> AppDelegate::persistentStoreCoordinator() {
    if (!persistentStoreCoordinator_) {
        auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(managedObjectModel());
        const auto url = applicationDocumentsDirectory() / kStoreFileName;
        NSError error;
        if (!coordinator->addPersistentStore(url, &error)) {
            logUnresolved(storeInitializationError(error));
            if (SQLitePersistentStore::isUnreadableStoreError(error))
                recoverUnreadableStore(*coordinator, url);
            else
                diag::systemLog("Going on without the store; " + url.string() + " is left as it is.");
        }
        persistentStoreCoordinator_ = std::move(coordinator);
    }
    return persistentStoreCoordinator_;
}

// The file will never open as it is. It is kept under a new name (whatever it still holds can
// be recovered by hand) and a new store takes its place, so that the next launch is normal.
void AppDelegate::recoverUnreadableStore(NSPersistentStoreCoordinator& coordinator, const std::filesystem::path& url) {
    NSError error;
    const auto movedTo = SQLitePersistentStore::moveAside(url, &error);
    if (!movedTo) {
        diag::systemLog("Going on without the store: " + error.description());
        return;
    }
    diag::systemLog("Moved the unreadable store to " + movedTo->string() + " and started a new one.");
    if (!coordinator.addPersistentStore(url, &error)) {
        logUnresolved(storeInitializationError(error));
        diag::systemLog("Going on without the store.");
    }
}

NSManagedObjectContext& AppDelegate::managedObjectContext() {
    if (!managedObjectContext_) {
        auto coordinator = persistentStoreCoordinator();
        managedObjectContext_ = std::make_unique<NSManagedObjectContext>(NSManagedObjectContextConcurrencyType::MainQueue);
        managedObjectContext_->setPersistentStoreCoordinator(std::move(coordinator));
    }
    return *managedObjectContext_;
}

void AppDelegate::saveContainerChanges() {
    // The container holds nothing of the program's: a run that never made it has nothing in
    // it to save, so the container store is neither opened nor created for the save.
    if (!persistentContainer_) return;
    auto& context = persistentContainer_->viewContext();
    if (!context.hasChanges()) return;
    NSError error;
    if (!context.save(&error)) logUnresolved(error);
}

AppDelegate* AppDelegate::current() {
    if (auto* delegate = scopedCurrent()) return delegate;
    return runningDelegate();
}

AppDelegate::ScopedCurrent::ScopedCurrent(AppDelegate& delegate) : previous_(scopedCurrent()) {
    scopedCurrent() = &delegate;
}

AppDelegate::ScopedCurrent::~ScopedCurrent() { scopedCurrent() = previous_; }

}  // namespace lexivo
