#pragma once
// The application delegate: it answers the application's life-cycle events and owns the
// program's stores for the whole run. Every store object is built on its first read and kept.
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
#include <functional>
#include <memory>
#include <optional>

#include "storage/DataPaths.h"
#include "storage/StoreContext.h"
#include "ui/kit/UIApplicationDelegate.h"

namespace lexivo {

class AppDelegate : public UIApplicationDelegate {
public:
    // The name the application creates the delegate by (the program registers the class).
    static constexpr const char* kClassName = "AppDelegate";
    static constexpr const char* kStoreFileName = "SingleViewCoreData.sqlite";
    static constexpr const char* kModelFileName = "Lexivo.momd";
    static constexpr const char* kContainerFileName = "Lexivo.sqlite";

    // Paths are resolved (DataPaths::resolve) on first need, so the program may set its data
    // directory after the delegate exists.
    AppDelegate() = default;
    // Stores under fixed paths (tools and tests).
    explicit AppDelegate(DataPaths paths) : paths_(std::move(paths)) {}
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Starts the advertising service (when one is installed) and answers true; the launch
    // options are not looked at. From now until its termination this is current().
    bool applicationDidFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) override;
    // Writes what a failed save of the best time left pending, then commits the container.
    void applicationWillTerminate(UIApplication& application) override;

    // Called when launching has finished; the program installs it to start its advertising
    // service. Without one, launching starts nothing.
    static void setAdvertisingServiceStarter(std::function<void()> starter);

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

    // The delegate whose store the best-time record uses. Normally that of the running
    // application (told of its launch and not yet of its termination); while a ScopedCurrent
    // is alive, the delegate it names (tools and tests that run the store without an
    // application).
    static AppDelegate* current();

    class ScopedCurrent {
    public:
        explicit ScopedCurrent(AppDelegate& delegate);
        ~ScopedCurrent();
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    private:
        AppDelegate* previous_;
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
