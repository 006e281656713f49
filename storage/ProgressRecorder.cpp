#include "storage/ProgressRecorder.h"

#include <system_error>

#include "storage/ProgressStore.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

ProgressRecorder*& installed() {
    static ProgressRecorder* recorder = nullptr;
    return recorder;
}

}  // namespace

ProgressRecorder::ProgressRecorder(std::filesystem::path file, WallClock clock)
    : file_(std::move(file)), clock_(std::move(clock)), writer_([this] { run(); }) {}

ProgressRecorder::~ProgressRecorder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void ProgressRecorder::record(std::string english, StudySource source, std::optional<Grade> grade) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(english), clock_(), source, grade});
    }
    changed_.notify_all();
}

void ProgressRecorder::flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void ProgressRecorder::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything written
        const StudyEvent event = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        write(event);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

void ProgressRecorder::write(const StudyEvent& event) {
    if (!store_ && !storeFailed_) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        std::string error;
        store_ = ProgressStore::open(file_, &error);
        if (!store_) {
            storeFailed_ = true;  // said once; the events of this run are not kept
            diag::systemLog("Going on without the progress store: " + error);
        }
    }
    if (!store_) return;
    std::string error;
    if (!store_->record(event, &error))
        diag::systemLog("Could not record the study of \"" + event.english + "\": " + error);
}

std::unique_ptr<ProgressStore> ProgressRecorder::openForReading() {
    flush();
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    auto store = ProgressStore::open(file_, &error);
    if (!store) diag::systemLog("Could not read the progress store: " + error);
    return store;
}

ProgressRecorder* ProgressRecorder::current() { return installed(); }

WallTime studyNow() {
    const auto* recorder = ProgressRecorder::current();
    return recorder ? recorder->now() : systemWallTime();
}

ProgressRecorder::Installed::Installed(std::filesystem::path file, WallClock clock)
    : recorder_(std::make_unique<ProgressRecorder>(std::move(file), std::move(clock))), previous_(installed()) {
    installed() = recorder_.get();
}

ProgressRecorder::Installed::~Installed() { installed() = previous_; }

void recordStudy(std::string_view english, StudySource source, std::optional<Grade> grade) {
    if (auto* recorder = ProgressRecorder::current()) recorder->record(std::string(english), source, grade);
}

}  // namespace lexivo
