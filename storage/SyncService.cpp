#include "storage/SyncService.h"

#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "study/MemoryModel.h"
#include "support/Diagnostics.h"
#include "support/PrintableText.h"

namespace lexivo {
namespace {

SyncService*& installed() {
    static SyncService* service = nullptr;
    return service;
}

}  // namespace

SyncService::SyncService(std::filesystem::path storeFile, std::filesystem::path folder,
                         std::chrono::milliseconds interval)
    : storeFile_(std::move(storeFile)), folder_(std::move(folder)), interval_(interval), thread_([this] { run(); }) {}

SyncService::~SyncService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SyncService::requestSync() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    changed_.notify_all();
}

void SyncService::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait_for(lock, interval_, [this] { return stopping_ || requested_; });
        if (stopping_) {
            // A last pass, so that what was studied since the last one is in the folder before
            // the program ends (the recorder has written it by then).
            lock.unlock();
            pass();
            return;
        }
        requested_ = false;
        lock.unlock();
        pass();
        lock.lock();
    }
}

// One pass; what keeps it from being made is said on the system log (the next pass tries again).
void SyncService::pass() {
    if (!store_) {
        std::error_code ec;
        std::filesystem::create_directories(storeFile_.parent_path(), ec);
        auto opened = ProgressStore::open(storeFile_);
        if (!opened) {
            say(opened.error().message);
            return;
        }
        store_ = std::move(*opened);
    }
    const SyncReport report = FolderSync(*store_, folder_).run();
    if (report.newWeights) {
        // Another machine chose newer parameters: the window schedules with them from now on.
        MemoryModel model = currentMemoryModel();
        model.weights = *report.newWeights;
        setCurrentMemoryModel(model);
        if (auto* recorder = ProgressRecorder::current()) recorder->useMemoryModel(model);
    }
    say(report.problem.value_or(""));
}

// A folder on a stick that is out stays out for a while: its line is written once, not each minute.
void SyncService::say(const std::string& problem) {
    if (problem == lastProblem_) return;
    lastProblem_ = problem;
    if (problem.empty()) diag::systemLog("Syncing through " + escapeControls(folder_.string()) + " again.");
    else diag::systemLog("Could not sync: " + escapeControls(problem));
}

SyncService* SyncService::current() { return installed(); }

SyncService::Installed::Installed(std::filesystem::path storeFile, std::filesystem::path folder)
    : service_(std::make_unique<SyncService>(std::move(storeFile), std::move(folder))), previous_(installed()) {
    installed() = service_.get();
}

SyncService::Installed::~Installed() { installed() = previous_; }

void requestSync() {
    if (auto* service = SyncService::current()) service->requestSync();
}

}  // namespace lexivo
