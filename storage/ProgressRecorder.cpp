#include "storage/ProgressRecorder.h"

#include <system_error>

#include "storage/ProgressReader.h"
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

void ProgressRecorder::recordUndo(std::string english, StudySource source) {
    {
        std::lock_guard lock(mutex_);
        StudyEvent undo{std::move(english), clock_(), source, std::nullopt};
        undo.undoesLastGrade = true;
        queue_.push_back(std::move(undo));
    }
    changed_.notify_all();
}

void ProgressRecorder::flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void ProgressRecorder::run() {
    std::error_code ec;
    // A store left by an earlier run is opened at once: a damaged one is set aside and said
    // now, not at the first grade. None is made for a learner who has not studied yet.
    if (std::filesystem::exists(file_, ec)) openStore();
    std::unique_lock lock(mutex_);
    writing_ = false;
    changed_.notify_all();
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            if (!unsaved_.empty()) {
                lock.unlock();
                write(std::nullopt);  // a last try before the program ends
            }
            return;
        }
        StudyEvent event = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        write(std::move(event));
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

void ProgressRecorder::openStore() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error;
    store_ = ProgressStore::open(file_, &error);
    if (!store_) {
        setSaving(error);
        return;
    }
    if (const auto& aside = store_->setAsideFile()) {
        {
            std::lock_guard lock(stateMutex_);
            setAside_ = *aside;
        }
        tellObserver();
    }
}

void ProgressRecorder::write(std::optional<StudyEvent> event) {
    if (event) unsaved_.push_back(std::move(*event));
    if (!store_) openStore();
    if (!store_) return;  // kept; said by openStore
    while (!unsaved_.empty()) {
        std::string error;
        if (!store_->record(unsaved_.front(), &error)) {
            setSaving(error);
            return;
        }
        unsaved_.pop_front();
    }
    setSaving(std::nullopt);
}

void ProgressRecorder::setSaving(std::optional<std::string> reason) {
    {
        std::lock_guard lock(stateMutex_);
        if (notSaving_ == reason) return;
        notSaving_ = reason;
    }
    if (reason) diag::systemLog("Progress is not being saved: " + *reason);
    else diag::systemLog("Progress is being saved again.");
    tellObserver();
}

std::optional<std::string> ProgressRecorder::notSavingReason() const {
    std::lock_guard lock(stateMutex_);
    return notSaving_;
}

std::optional<std::filesystem::path> ProgressRecorder::setAsideFile() const {
    std::lock_guard lock(stateMutex_);
    return setAside_;
}

void ProgressRecorder::setSavingObserver(std::function<void()> observer) {
    std::lock_guard lock(stateMutex_);
    observer_ = std::move(observer);
}

void ProgressRecorder::tellObserver() {
    std::function<void()> observer;
    {
        std::lock_guard lock(stateMutex_);
        observer = observer_;
    }
    if (observer) observer();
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

ProgressRecorder::Installed::~Installed() {
    installed() = previous_;
    // A read on a worker may still be waiting for this recorder's writes.
    ProgressReader::waitForRequestsOf(recorder_.get());
}

void recordStudy(std::string_view english, StudySource source, std::optional<Grade> grade) {
    if (auto* recorder = ProgressRecorder::current()) recorder->record(std::string(english), source, grade);
}

void recordUndo(std::string_view english, StudySource source) {
    if (auto* recorder = ProgressRecorder::current()) recorder->recordUndo(std::string(english), source);
}

}  // namespace lexivo
