#pragma once
// Records study events in the progress store without holding up the screen. A durable write
// costs a disk sync (several milliseconds), more than a frame can spare, so events are queued
// and written, in order, by a thread of their own; each is stamped with the wall clock when it
// is queued. The store is opened on that thread at the first event. Destroying the recorder
// writes what is still queued first. A write that fails is logged and the program goes on.
//
// The program installs one recorder for its run (Installed); the panels record through
// recordStudy(), which does nothing while none is installed (tests of views alone).
//
//     ProgressRecorder::Installed recorder(documents / ProgressStore::kFileName, systemWallTime);
//     recordStudy("house", StudySource::Quiz, Grade::Good);

#include <condition_variable>
#include <deque>
#include <filesystem>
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
    // Returns once every event queued so far is written (or has failed).
    void flush();
    const std::filesystem::path& file() const { return file_; }
    WallTime now() const { return clock_(); }
    // A connection of the caller's own to the store, after every queued event is written: for
    // reading what the learner has studied (the review panel). Nothing when it cannot be opened.
    std::unique_ptr<ProgressStore> openForReading();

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
    void write(const StudyEvent& event);

    std::filesystem::path file_;
    WallClock clock_;
    std::unique_ptr<ProgressStore> store_;  // the writer thread's only
    bool storeFailed_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<StudyEvent> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

// The installed recorder's wall time, or the system's.
WallTime studyNow();

// Records through the installed recorder, if there is one.
void recordStudy(std::string_view english, StudySource source, std::optional<Grade> grade);

}  // namespace lexivo
