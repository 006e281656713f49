#pragma once
// Records study events in the progress store without holding up the screen. A durable write
// costs a disk sync (several milliseconds), more than a frame can spare, so events are queued
// and written, in order, by a thread of their own; each is stamped with the wall clock when it
// is queued. The store is opened on that thread when the recorder starts if the file is there
// (a damaged one is set aside then, and said), else at the first event. An event that cannot be
// written (another program holding the store, a read-only folder, a full disk) is kept, up to
// kMaxKept events, and tried again with a growing pause for the recorder's whole life;
// meanwhile notSavingReason() says why (and how many events did not fit), so the screen can say
// that work is not being kept. Nothing the screen's thread calls waits longer than one short
// try. Destroying the recorder writes what is still queued first: while the store is only
// locked it keeps trying up to exitWait(), then says on standard error what was not kept.
//
// The program installs one recorder for its run (Installed); the panels record through
// recordStudy(), which does nothing while none is installed (tests of views alone).
//
//     ProgressRecorder::Installed recorder(documents / ProgressStore::kFileName, systemWallTime);
//     recordStudy("house", StudySource::Quiz, Grade::Good);

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "study/MemoryModel.h"
#include "study/StudyEvent.h"
#include "study/WallClock.h"

namespace lexivo {

class ProgressStore;

class ProgressRecorder {
public:
    // Events kept while they cannot be written; past this, new ones are counted and dropped.
    static constexpr std::size_t kMaxKept = 20000;
    // A try waits this long for another program's lock before the recorder pauses and retries.
    static constexpr int kBusyTimeoutMs = 200;
    // Pauses between tries: from the first, doubled up to the last.
    static constexpr std::chrono::milliseconds kFirstRetryPause{100};
    static constexpr std::chrono::milliseconds kLongestRetryPause{5000};
    static constexpr std::chrono::milliseconds kDefaultExitWait{10000};

    ProgressRecorder(std::filesystem::path file, WallClock clock,
                     std::chrono::milliseconds exitWait = kDefaultExitWait);
    ~ProgressRecorder();
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    void record(std::string english, StudySource source, std::optional<Grade> grade);
    // Takes back the word's last grade from `source`, in order after what is queued.
    void recordUndo(std::string english, StudySource source);
    // Schedules with `model` from now on: the writer folds every word of the store again with
    // it (ProgressStore::useMemoryModel) before the events queued after this call, so the
    // screen never waits for it; flush() and the reads after it do.
    void useMemoryModel(const MemoryModel& model);
    // Returns once every event queued so far has been tried once (written, or kept to be tried
    // again): at most one short try, never the wait for another program's lock.
    void flush();
    const std::filesystem::path& file() const { return file_; }
    WallTime now() const { return clock_(); }
    // A connection of the caller's own to the store, after every queued event is written: for
    // the marks kept at once (stars, the drawn order of new words) and the starred words the
    // flash cards and the word table show; what the card and the review show is read by
    // ProgressReader. Nothing when it cannot be opened.
    std::unique_ptr<ProgressStore> openForReading();
    // Whether this recorder has the store open, its checks passed: a connection of another's
    // to it need not read the whole file through again (one whole check a launch).
    bool storeChecked() const { return storeOpen_; }

    // Why events are not being written, while they are not (cleared by the next write that
    // succeeds), with the number of events dropped for want of room if any. Thread-safe.
    std::optional<std::string> notSavingReason() const;
    // Where a damaged store was moved when the recorder opened it. Thread-safe.
    std::optional<std::filesystem::path> setAsideFile() const;
    // Called on the writer thread whenever either of the two above changes; set it before
    // recording.
    void setSavingObserver(std::function<void()> observer);

    static ProgressRecorder* current();

    class Installed {
    public:
        Installed(std::filesystem::path file, WallClock clock);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        ProgressRecorder& recorder() { return *recorder_; }

    private:
        std::unique_ptr<ProgressRecorder> recorder_;
        ProgressRecorder* previous_;
    };

private:
    void run();
    // The last tries when the recorder goes: until everything is written, the failure is not a
    // lock, or exitWait_ has passed; then what is left is said.
    void finish();
    void openStore();
    // Writes the kept events in order; false when some could not be (they stay kept).
    bool write();
    void enqueue(StudyEvent event);
    // Folds the store with model_ if it was not yet; false when it could not be (tried again).
    bool foldWithModel();
    static std::string lockedReason();
    std::size_t droppedCount() const;
    void setSaving(std::optional<std::string> reason);
    void tellObserver();

    std::filesystem::path file_;
    WallClock clock_;
    std::chrono::milliseconds exitWait_;
    std::unique_ptr<ProgressStore> store_;  // the writer thread's only
    std::atomic<bool> storeOpen_ = false;   // store_ is set (it is never reset)
    std::deque<StudyEvent> unsaved_;        // the writer thread's only: written first, in order
    bool lastFailureBusy_ = false;          // the writer thread's only
    MemoryModel model_;                     // the writer thread's only, once it runs
    bool modelFolded_ = true;               // the writer thread's only: the store has model_

    mutable std::mutex stateMutex_;
    std::function<void()> observer_;
    std::optional<std::string> notSaving_;
    std::optional<std::filesystem::path> setAside_;
    std::size_t dropped_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<StudyEvent> queue_;
    std::optional<MemoryModel> newModel_;  // asked for, not yet taken by the writer
    std::size_t keptCount_ = 0;  // unsaved_.size() as of the writer's last look
    bool writing_ = true;        // until the writer has looked for the store
    bool stopping_ = false;
    std::thread writer_;
};

// The installed recorder's wall time, or the system's.
WallTime studyNow();

// Records through the installed recorder, if there is one.
void recordStudy(std::string_view english, StudySource source, std::optional<Grade> grade);
void recordUndo(std::string_view english, StudySource source);

}  // namespace lexivo
