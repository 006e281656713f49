#pragma once
// A store set up by name: the data model "<name>.momd" from the resources and the store file
// "<name>.sqlite" in the given directory, with one main-queue context over it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "storage/NSError.h"
#include "storage/NSManagedObjectContext.h"
#include "storage/NSManagedObjectModel.h"

namespace lexivo {

struct NSPersistentStoreDescription {
    std::string type;
    std::filesystem::path url;
};

class NSPersistentContainer {
public:
    NSPersistentContainer(std::string name, std::filesystem::path directory,
                          NSManagedObjectModel::Classes classes = {});

    const std::string& name() const { return name_; }

    // Loads the model and opens the store, then calls `handler` once for the store with its
    // description and the error, if any. A failure leaves the container without a store.
    void loadPersistentStores(const std::function<void(const NSPersistentStoreDescription&, const NSError*)>& handler);

    NSManagedObjectContext& viewContext() { return viewContext_; }

private:
    std::string name_;
    std::filesystem::path directory_;
    NSManagedObjectModel::Classes classes_;
    NSManagedObjectContext viewContext_{NSManagedObjectContextConcurrencyType::MainQueue};
};

}  // namespace lexivo
