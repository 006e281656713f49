#pragma once
// Keeps the window's progress in step with the sync folder: a pass of FolderSync on a thread
// of its own (the store is read and written there, never on the screen's thread) when the
// service starts, whenever asked (a panel closed), every `interval` while it runs and once
// more as it ends (install it before the recorder, so that it ends after it). The
// program installs one for the window's life when a sync folder is set; requestSync() does
// nothing while none is installed.
//
//     SyncService::Installed sync(documents / ProgressStore::kFileName, folder);

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "storage/FolderSync.h"

namespace lexivo {

class SyncService {
public:
    SyncService(std::filesystem::path storeFile, std::filesystem::path folder,
                std::chrono::milliseconds interval = std::chrono::minutes(1));
    ~SyncService();
    SyncService(const SyncService&) = delete;
    SyncService& operator=(const SyncService&) = delete;

    void requestSync();

    static SyncService* current();

    class Installed {
    public:
        Installed(std::filesystem::path storeFile, std::filesystem::path folder);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        std::unique_ptr<SyncService> service_;
        SyncService* previous_;
    };

private:
    void run();
    void pass();
    void say(const std::string& problem);

    std::filesystem::path storeFile_;
    std::filesystem::path folder_;
    std::chrono::milliseconds interval_;
    std::unique_ptr<ProgressStore> store_;  // the thread's only
    std::string lastProblem_;               // the thread's only: said once until it changes

    std::mutex mutex_;
    std::condition_variable changed_;
    bool requested_ = true;  // the first pass, at start
    bool stopping_ = false;
    std::thread thread_;
};

// Asks the installed service for a pass, if there is one.
void requestSync();

}  // namespace lexivo
