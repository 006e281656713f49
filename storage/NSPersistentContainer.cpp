/*
 * Finds the model resource by name, loads it, hands it to a new coordinator, gives that to the
 * view context and then opens the store file. The handler is told the outcome last, when the
 * context is already connected.
 */
#include "storage/NSPersistentContainer.h"

#include <system_error>

#include "storage/NSPersistentStoreCoordinator.h"
#include "support/Resources.h"

namespace lexivo {

NSPersistentContainer::NSPersistentContainer(std::string name, std::filesystem::path directory,
                                             NSManagedObjectModel::Classes classes)
    : name_(std::move(name)), directory_(std::move(directory)), classes_(std::move(classes)) {}

void NSPersistentContainer::loadPersistentStores(
    const std::function<void(const NSPersistentStoreDescription&, const NSError*)>& handler) {
    const NSPersistentStoreDescription description{NSSQLiteStoreType, directory_ / (name_ + ".sqlite")};
    NSError error;
    std::shared_ptr<const NSManagedObjectModel> model;
    if (auto file = resourcePath(name_ + ".momd")) {
        model = NSManagedObjectModel::initWithContentsOfURL(*file, classes_, &error);
    } else {
        error = NSError::make(NSCocoaErrorDomain, NSCoreDataError, "The data model " + name_ + ".momd is missing.",
                              {{NSFilePathErrorKey, (resourceDir() / (name_ + ".momd")).string()}});
    }
    // Made even when the model is null, so that the context has a coordinator to report the
    // missing store.
    auto coordinator = std::make_shared<NSPersistentStoreCoordinator>(model);
    viewContext_.setPersistentStoreCoordinator(coordinator);
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    // With no model the open is skipped, which keeps the more exact error set above from being
    // replaced by the coordinator's general one.
    const bool loaded = model && coordinator->addPersistentStore(description.url, &error);
    handler(description, loaded ? nullptr : &error);
}

}  // namespace lexivo
