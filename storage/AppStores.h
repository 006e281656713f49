#pragma once
// The program's stores for the whole run, owned by the application delegate (app/AppDelegate,
// which answers the application's life-cycle events). Every store object is built on its first
// read and kept.
//
//  - managedObjectContext: the context over "SingleViewCoreData.sqlite" in the documents
//    directory, through which the best-time record is read and written;
//  - persistentContainer: the context of the container store "Lexivo" (its own file beside the
//    main one); it holds no data, and is opened (and its file made) only by a first read,
//    never for a termination that has nothing to save in it.
//
// A store file that cannot be opened never stops the program: the failure is logged, a file
// that is damaged or of another model is moved aside (kept) and a new store is made in its
// place; when even that is impossible the program goes on without a store. Both stores are
// treated alike.

#include <filesystem>
#include <memory>
#include <optional>

#include "storage/DataPaths.h"
#include "storage/StoreContext.h"

namespace lexivo {

class AppStores {
public:
    static constexpr const char* kStoreFileName = "SingleViewCoreData.sqlite";
    static constexpr const char* kModelFileName = "Lexivo.momd";
    static constexpr const char* kContainerFileName = "Lexivo.sqlite";

    // Paths are resolved (DataPaths::resolve) on first need, so the program may set its data
    // directory after the stores exist.
    AppStores() = default;
    // Stores under fixed paths (tools and tests).
    explicit AppStores(DataPaths paths) : paths_(std::move(paths)) {}
    virtual ~AppStores();
    AppStores(const AppStores&) = delete;
    AppStores& operator=(const AppStores&) = delete;

    // From now until stopRunning() these are the stores of the running program: current().
    void startRunning();
    // Writes what a failed save of the best time left pending, commits the container, and
    // these stores are no longer the running program's.
    void stopRunning();

    StoreContext& persistentContainer();
    const std::filesystem::path& applicationDocumentsDirectory();
    // Whether the data model resource is there and is the store's (a failure is logged once).
    bool managedObjectModel();
    // The open main store, or null when it could not be had.
    std::shared_ptr<StoreFile> persistentStoreCoordinator();
    StoreContext& managedObjectContext();

    // Commits the container store's pending changes, if it has any; a container never made has
    // none and is left unmade.
    void saveContainerChanges();

    // The stores the best-time record uses. Normally those of the running application (between
    // startRunning and stopRunning); while a ScopedCurrent is alive, the ones it names (tools
    // and tests that run the store without an application).
    static AppStores* current();

    class ScopedCurrent {
    public:
        explicit ScopedCurrent(AppStores& stores);
        ~ScopedCurrent();
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    private:
        AppStores* previous_;
    };

private:
    const DataPaths& paths();
    std::shared_ptr<StoreFile> openStore(const std::filesystem::path& url, bool isMainStore);

    std::optional<DataPaths> paths_;
    std::unique_ptr<StoreContext> persistentContainer_;
    std::optional<std::filesystem::path> applicationDocumentsDirectory_;
    std::optional<bool> managedObjectModel_;
    std::optional<std::shared_ptr<StoreFile>> persistentStoreCoordinator_;
    std::unique_ptr<StoreContext> managedObjectContext_;
};

}  // namespace lexivo
