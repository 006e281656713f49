#include "storage/SyncService.h"

#include "storage/ProgressStore.h"
#include "support/Diagnostics.h"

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

SyncReport SyncService::syncNow() {
    std::unique_lock lock(mutex_);
    // A pass already running may have listed the folder before this call: wait for the next.
    const long wanted = passesDone_ + 2;
    requested_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return passesDone_ >= wanted || stopping_; });
    return last_;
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
        SyncReport report = pass();
        lock.lock();
        last_ = std::move(report);
        ++passesDone_;
        changed_.notify_all();
    }
}

SyncReport SyncService::pass() {
    if (!store_) {
        std::error_code ec;
        std::filesystem::create_directories(storeFile_.parent_path(), ec);
        std::string error;
        store_ = ProgressStore::open(storeFile_, &error);
        if (!store_) {
            SyncReport report;
            report.problem = error;
            diag::systemLog("Could not sync: " + error);
            return report;
        }
    }
    SyncReport report = FolderSync(*store_, folder_).run();
    if (report.problem) diag::systemLog("Could not sync: " + *report.problem);
    return report;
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
