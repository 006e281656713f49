#include "storage/ProgressRecorder.h"

#include <algorithm>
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

ProgressRecorder::ProgressRecorder(std::filesystem::path file, WallClock clock, std::chrono::milliseconds exitWait)
    : file_(std::move(file)),
      clock_(std::move(clock)),
      exitWait_(exitWait),
      model_(currentMemoryModel()),
      writer_([this] { run(); }) {}

ProgressRecorder::~ProgressRecorder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void ProgressRecorder::enqueue(StudyEvent event) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() + keptCount_ < kMaxKept) {
            queue_.push_back(std::move(event));
        } else {
            std::lock_guard state(stateMutex_);
            ++dropped_;  // said by the writer, which wakes for it below
        }
    }
    changed_.notify_all();
}

void ProgressRecorder::record(std::string english, StudySource source, std::optional<Grade> grade) {
    enqueue({std::move(english), clock_(), source, grade});
}

void ProgressRecorder::recordUndo(std::string english, StudySource source) {
    StudyEvent undo{std::move(english), clock_(), source, std::nullopt};
    undo.undoesLastGrade = true;
    enqueue(std::move(undo));
}

void ProgressRecorder::useMemoryModel(const MemoryModel& model) {
    {
        std::lock_guard lock(mutex_);
        newModel_ = model;
    }
    changed_.notify_all();
}

void ProgressRecorder::flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !newModel_ && !writing_; });
}

void ProgressRecorder::run() {
    std::error_code ec;
    // A store left by an earlier run is opened at once: a damaged one is set aside and said
    // now, not at the first grade. None is made for a learner who has not studied yet.
    if (std::filesystem::exists(file_, ec)) openStore();
    std::unique_lock lock(mutex_);
    writing_ = false;
    changed_.notify_all();
    auto pause = kFirstRetryPause;
    std::size_t droppedTold = 0;
    for (;;) {
        const auto ready = [this] { return stopping_ || !queue_.empty() || newModel_; };
        // Kept events are tried again after a pause, growing while the store stays unusable;
        // a new event is tried at once (behind them).
        if (unsaved_.empty() && modelFolded_) changed_.wait(lock, ready);
        else changed_.wait_for(lock, pause, ready);
        while (!queue_.empty()) {
            unsaved_.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        keptCount_ = unsaved_.size();
        if (newModel_) {
            // Taken with the events queued before it: the fold gives every word the same memory
            // whichever model graded them first.
            modelFolded_ = *newModel_ == model_ && modelFolded_;
            model_ = *newModel_;
            newModel_.reset();
        }
        if (stopping_) break;
        writing_ = true;
        lock.unlock();
        const bool wrote = write();
        if (const auto dropped = droppedCount(); dropped != droppedTold) {
            if (droppedTold == 0) diag::systemLog("Progress is not being saved: too many events waiting.");
            droppedTold = dropped;
            tellObserver();
        }
        lock.lock();
        keptCount_ = unsaved_.size();
        writing_ = false;
        changed_.notify_all();
        pause = wrote ? kFirstRetryPause : std::min(pause * 2, kLongestRetryPause);
    }
    lock.unlock();
    finish();
}

void ProgressRecorder::finish() {
    const auto deadline = std::chrono::steady_clock::now() + exitWait_;
    auto pause = kFirstRetryPause;
    while (!write()) {
        // Only a lock goes away by itself; a folder that cannot be written stays so.
        if (!lastFailureBusy_ || std::chrono::steady_clock::now() + pause > deadline) break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestRetryPause);
    }
    const std::size_t lost = unsaved_.size() + droppedCount();
    if (lost == 0) return;
    const auto reason = notSavingReason();
    const std::string line = std::to_string(lost) + (lost == 1 ? " study event was" : " study events were") +
                             " not kept in " + file_.string() + ": " +
                             reason.value_or("the store could not be written");
    diag::systemLog(line);
    diag::error(line);
}

void ProgressRecorder::openStore() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    auto opened = ProgressStore::open(file_, {.busyTimeoutMs = kBusyTimeoutMs, .model = model_});
    if (!opened) {
        lastFailureBusy_ = opened.error().transient;
        setSaving(lastFailureBusy_ ? lockedReason() : opened.error().message);
        return;
    }
    store_ = std::move(*opened);
    // The store schedules with the parameters the learner chose in it: the review's intervals
    // follow them from now on.
    model_ = store_->memoryModel();
    setCurrentMemoryModel(model_);
    storeOpen_ = true;
    modelFolded_ = false;  // opening folds when it can; asked once more below, which costs one read
    if (const auto& aside = store_->setAsideFile()) {
        {
            std::lock_guard lock(stateMutex_);
            setAside_ = *aside;
        }
        tellObserver();
    }
}

bool ProgressRecorder::foldWithModel() {
    if (modelFolded_) return true;
    if (const auto folded = store_->useMemoryModel(model_); !folded) {
        const Error& error = folded.error();
        lastFailureBusy_ = error.transient;
        setSaving(error.transient ? lockedReason() : error.message);
        return false;
    }
    modelFolded_ = true;
    return true;
}

bool ProgressRecorder::write() {
    if (unsaved_.empty()) {
        // A store not made yet is folded with the model when it is made.
        if (!store_) modelFolded_ = true;
        if (modelFolded_) return true;
    }
    if (!store_) openStore();
    if (!store_) return false;  // kept; said by openStore
    if (!foldWithModel()) return false;
    while (!unsaved_.empty()) {
        if (const auto recorded = store_->record(unsaved_.front()); !recorded) {
            const Error& error = recorded.error();
            lastFailureBusy_ = error.transient;
            setSaving(error.transient ? lockedReason() : error.message);
            return false;
        }
        unsaved_.pop_front();
    }
    setSaving(std::nullopt);
    return true;
}

std::string ProgressRecorder::lockedReason() {
    return "another program holds the progress store; answers wait and are written when it lets go";
}

std::size_t ProgressRecorder::droppedCount() const {
    std::lock_guard lock(stateMutex_);
    return dropped_;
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
    if (dropped_ == 0) return notSaving_;
    const std::string lost = std::to_string(dropped_) + (dropped_ == 1 ? " answer" : " answers") +
                             " not kept (more than " + std::to_string(kMaxKept) + " waiting)";
    return notSaving_ ? *notSaving_ + "; " + lost : lost;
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
    auto store = ProgressStore::open(
        file_, {.check = storeChecked() ? ProgressStore::Check::PassedThisRun : ProgressStore::Check::WholeFile});
    if (!store) {
        diag::systemLog("Could not read the progress store: " + store.error().message);
        return nullptr;
    }
    return std::move(*store);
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
