#pragma once
// Records study events in the progress store without holding up the screen. A durable write
// costs a disk sync (several milliseconds), more than a frame can spare, so events are queued
// and written, in order, by a thread of their own; each is stamped with the wall clock when it
// is queued. The store is opened on that thread when the recorder starts if the file is there
// (a damaged one is set aside then, and said), else at the first event. Destroying the recorder
// writes what is still queued first. An event that cannot be written (a read-only folder, a
// full disk) is kept and tried again, before the next event, for the recorder's whole life;
// meanwhile notSavingReason() says why, so the screen can say that work is not being kept.
//
// The program installs one recorder for its run (Installed); the panels record through
// recordStudy(), which does nothing while none is installed (tests of views alone).
//
//     ProgressRecorder::Installed recorder(documents / ProgressStore::kFileName, systemWallTime);
//     recordStudy("house", StudySource::Quiz, Grade::Good);

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "study/StudyEvent.h"
#include "study/WallClock.h"

namespace lexivo {

class ProgressStore;

class ProgressRecorder {
public:
    ProgressRecorder(std::filesystem::path file, WallClock clock);
    ~ProgressRecorder();
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    void record(std::string english, StudySource source, std::optional<Grade> grade);
    // Takes back the word's last grade from `source`, in order after what is queued.
    void recordUndo(std::string english, StudySource source);
    // Returns once every event queued so far is written (or has failed).
    void flush();
    const std::filesystem::path& file() const { return file_; }
    WallTime now() const { return clock_(); }
    // A connection of the caller's own to the store, after every queued event is written: for
    // the marks kept at once (stars, the drawn order of new words) and the starred words the
    // flash cards and the word table show; what the card and the review show is read by
    // ProgressReader. Nothing when it cannot be opened.
    std::unique_ptr<ProgressStore> openForReading();

    // Why events are not being written, while they are not (cleared by the next write that
    // succeeds). Thread-safe.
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
    void openStore();
    // Writes the kept events, then `event`; what cannot be written stays kept.
    void write(std::optional<StudyEvent> event);
    void setSaving(std::optional<std::string> reason);
    void tellObserver();

    std::filesystem::path file_;
    WallClock clock_;
    std::unique_ptr<ProgressStore> store_;  // the writer thread's only
    std::deque<StudyEvent> unsaved_;        // the writer thread's only: written first, in order

    mutable std::mutex stateMutex_;
    std::function<void()> observer_;
    std::optional<std::string> notSaving_;
    std::optional<std::filesystem::path> setAside_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<StudyEvent> queue_;
    bool writing_ = true;  // until the writer has looked for the store
    bool stopping_ = false;
    std::thread writer_;
};

// The installed recorder's wall time, or the system's.
WallTime studyNow();

// Records through the installed recorder, if there is one.
void recordStudy(std::string_view english, StudySource source, std::optional<Grade> grade);
void recordUndo(std::string_view english, StudySource source);

}  // namespace lexivo
