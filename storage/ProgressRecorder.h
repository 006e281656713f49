#pragma once
// The one owner of the progress store for a run. A thread of its own holds the only connection
// that writes, and every change comes to it as a write in a queue (a study event, an undo, a
// star, the drawn order of new words) or as a request (a sync pass through the sync folder);
// what the screens show is read on read-only connections of their own (ProgressReader). So
// nothing the screen's thread calls opens the store or waits on it: a write is queued and the
// call returns, the starred words are a copy the owner keeps.
//
// A durable write costs a disk sync (several milliseconds), more than a frame can spare, so
// writes are queued and written in order; each event is stamped with the wall clock when it is
// queued (a sitting's grade comes with the time it was graded at, read from the same clock). A
// store left by an earlier run is opened when the owner starts (fast: the header and
// the layout, mended if a table it needs is missing), and a journal left by an earlier run
// (ProgressJournal) is taken in; then, a moment later (kWholeCheckDelay) or at the first write
// if that comes sooner, the whole file is read through once (SQLite's quick check) on the
// owner's thread, so that neither the first frame nor the card's first figures wait for it or
// share the machine with it, and a damaged file is still found within a second of the launch:
// it is set aside, a new store takes its place, and the screen is told. A write that cannot be
// made (another program holding the store, a read-only folder, a full disk) is kept, up to
// kMaxKept events, and tried again with a growing pause; meanwhile notSavingReason() says why.
// Such writes are also kept in the journal as they wait (on the owner's thread, after the try
// that failed), each under the id it was given when queued, and leave it once written: a crash
// or a kill while they wait loses none, and the next opening takes each in once.
//
// stop() (the program's ServiceShutdown, or the destructor) writes what is queued, waiting up
// to exitWait() while the store is only locked, runs the last sync pass, and puts what could
// still not be written in the journal, synced, saying where on standard error; writtenAtStop()
// tells the program so that its exit status says it.
//
// The program makes one owner for its run (Installed) and hands it to the main screen, which
// hands it to each panel it makes. The panels whose frame initialiser is all they are given
// (the flash cards, the quiz, the matching game, the word group's review) record through
// recordStudy(), which reaches the installed one and does nothing while none is installed
// (tests of views alone).
//
//     ProgressRecorder::Installed recorder(documents / ProgressStore::kFileName, systemWallTime);
//     recorder.recorder().record("house", StudySource::Quiz, Grade::Good);

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "storage/ProgressWrite.h"
#include "study/MemoryModel.h"
#include "study/StudyEvent.h"
#include "study/WallClock.h"

namespace lexivo {

class ProgressStore;

class ProgressRecorder {
public:
    // Writes kept while they cannot be made; past this, new ones are counted and dropped.
    static constexpr std::size_t kMaxKept = 20000;
    // A try waits this long for another program's lock before the recorder pauses and retries.
    static constexpr int kBusyTimeoutMs = 200;
    // Pauses between tries: from the first, doubled up to the last.
    static constexpr std::chrono::milliseconds kFirstRetryPause{100};
    static constexpr std::chrono::milliseconds kLongestRetryPause{5000};
    static constexpr std::chrono::milliseconds kDefaultExitWait{10000};
    // How long after the start the whole check waits for the launch's reads and first frame.
    static constexpr std::chrono::milliseconds kWholeCheckDelay{250};

    struct Options {
        std::chrono::milliseconds exitWait = kDefaultExitWait;
        // Where the journal goes when the store's folder cannot be written (tests give their own).
        std::optional<std::filesystem::path> journalFallback;
    };

    ProgressRecorder(std::filesystem::path file, WallClock clock,
                     std::chrono::milliseconds exitWait = kDefaultExitWait);
    ProgressRecorder(std::filesystem::path file, WallClock clock, Options options);
    ~ProgressRecorder();
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    void record(std::string english, StudySource source, std::optional<Grade> grade);
    // What the store kept for an event that says what its sitting planned (StudyEvent::planned),
    // told when it is not the plan's memory (the word's row had changed under the sitting, or
    // the model); called on the owner's thread, which the screen leaves at once (a post).
    using SettledObserver =
        std::function<void(const std::string& english, const WordMemory& planned, const WordMemory& kept)>;
    // Records an event as a sitting made it (its time, and its plan if it has one); `onSettled`
    // hears once the store has it, if what it kept is not what was planned.
    void record(StudyEvent event, SettledObserver onSettled);
    // Takes back the word's last grade from `source`, in order after what is queued.
    void recordUndo(std::string english, StudySource source);
    // Stars or unstars a word: starredWords() has it at once, the store after what is queued.
    void setStarred(std::string english, bool starred);
    // Keeps a drawn order of new words unless the store has one already.
    void keepNewWordOrder(std::vector<std::string> order);
    // The starred words as the owner knows them: the store's at its opening, with every star
    // queued since. No store call: safe on the screen's thread.
    std::set<std::string, std::less<>> starredWords() const;

    // From now on a sync pass through `folder` runs on the owner's thread at once, on
    // requestSync(), every `interval`, and once more at stop() after the last writes.
    void syncThrough(std::filesystem::path folder, std::chrono::milliseconds interval = std::chrono::minutes(1));
    void requestSync();

    // Schedules with `model` from now on: the owner folds every word of the store again with it
    // (ProgressStore::useMemoryModel) before the writes queued after this call, so the screen
    // never waits for it; flush() and the reads after it do.
    void useMemoryModel(const MemoryModel& model);

    // Returns once every write queued so far has been tried once (written, or kept to be tried
    // again) and the store left by an earlier run is open: at most one short try, never the wait
    // for another program's lock, the whole check or a sync pass.
    void flush();
    // Ends the owner (see above); a second call does nothing. Thread-safe.
    void stop();
    // After stop(): whether every write reached the store.
    bool writtenAtStop() const;
    // After stop(): where what could not be written was kept, if it was.
    std::optional<std::filesystem::path> journalAtStop() const;

    const std::filesystem::path& file() const { return file_; }
    WallTime now() const { return clock_(); }
    // Whether the owner has the store open: a reader's connection need not read the whole file
    // through, the owner does it once a run.
    bool storeChecked() const { return storeOpen_; }
    // Whether the owner's whole check of the file has run to its end (tests).
    bool wholeCheckDone() const { return wholeCheckDone_; }

    // Why writes are not being made, while they are not (cleared by the next write that
    // succeeds), with the number of events dropped for want of room if any. Thread-safe.
    std::optional<std::string> notSavingReason() const;
    // Where a damaged store was moved when the owner opened or checked it. Thread-safe.
    std::optional<std::filesystem::path> setAsideFile() const;
    // Called on the owner's thread whenever either of the two above changes; set it before
    // recording.
    void setSavingObserver(std::function<void()> observer);
    // Called on the owner's thread when what the screens show changed by other means than their
    // own writes: a sync pass took something in, a journal was taken in, a damaged file was set
    // aside. The card, an open review and the starred marks read again.
    void setProgressObserver(std::function<void()> observer);

    // The installed one, for the panels made from their frame alone (recordStudy()).
    static ProgressRecorder* current();

    class Installed {
    public:
        Installed(std::filesystem::path file, WallClock clock);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        ProgressRecorder& recorder() { return *recorder_; }
        ProgressRecorder* get() { return recorder_.get(); }

    private:
        std::unique_ptr<ProgressRecorder> recorder_;
        ProgressRecorder* previous_;
    };

private:
    void run();
    // The start: the store of an earlier run opened, its journal taken in, its whole check.
    void start();
    // The last tries when the owner goes: until everything is written, the failure is not a
    // lock, or exitWait has passed; then the last sync pass and the journal.
    void finish();
    void openStore();
    void takeInJournal();
    void checkWholeFile();
    void startAgainAfterDamage(const std::string& why);
    void syncPass();
    // Makes the kept writes in order; false when some could not be made (they stay kept).
    bool write();
    void enqueue(ProgressWrite write, SettledObserver onSettled = {});
    // After an event with a plan was written: its observer, told if the store kept another memory.
    void tellSettled(const StudyEvent& event, const WordMemory& kept);
    // Folds the store with model_ if it was not yet; false when it could not be (tried again).
    bool foldWithModel();
    void keepInJournal();
    // Keeps the writes waiting for the store in the journal, and takes out those written since.
    void journalWaiting();
    static std::string lockedReason();
    std::size_t droppedCount() const;
    void setSaving(std::optional<std::string> reason);
    void loadStarred();
    static void applyStar(std::set<std::string, std::less<>>& starred, const ProgressWrite& write);
    void tellObserver();
    void tellProgressObserver();

    std::filesystem::path file_;
    WallClock clock_;
    Options options_;
    MemoryModel model_;                                // the owner thread's only, once it runs
    bool modelFolded_ = true;                          // the owner thread's only: the store has model_
    std::unique_ptr<ProgressStore> store_;             // the owner thread's only
    std::atomic<bool> storeOpen_ = false;              // store_ is set
    std::atomic<bool> wholeCheckDone_ = false;         // the whole check ran to its end
    std::deque<ProgressWrite> unsaved_;                // the owner thread's only: written first, in order
    bool lastFailureBusy_ = false;                     // the owner thread's only
    std::set<std::string, std::less<>> journaled_;     // the owner thread's only: waiting writes in the journal
    bool waitingJournalFailed_ = false;                // the owner thread's only: said once
    std::optional<std::filesystem::path> syncFolder_;  // the owner thread's copy
    std::chrono::steady_clock::time_point nextSync_;   // the owner thread's only
    std::string lastSyncProblem_;                      // the owner thread's only: said once until it changes

    mutable std::mutex stateMutex_;
    std::function<void()> observer_;
    std::function<void()> progressObserver_;
    std::optional<std::string> notSaving_;
    std::optional<std::filesystem::path> setAside_;
    std::size_t dropped_ = 0;
    std::set<std::string, std::less<>> starred_;
    std::optional<std::filesystem::path> journal_;
    bool writtenAtStop_ = true;

    // Lets stop() cut the whole check short: the file is read through again at the next launch.
    std::mutex checkMutex_;
    ProgressStore* checking_ = nullptr;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<ProgressWrite> queue_;
    std::map<std::string, SettledObserver, std::less<>> settledObservers_;  // by event id, until written
    std::size_t keptCount_ = 0;  // unsaved_.size() as of the owner's last look
    std::uint64_t queued_ = 0;   // writes ever queued
    std::uint64_t tried_ = 0;    // of which tried at least once
    bool started_ = false;       // the store of an earlier run looked for
    bool syncRequested_ = false;
    std::optional<std::filesystem::path> requestedFolder_;
    std::chrono::milliseconds syncInterval_{std::chrono::minutes(1)};
    bool stopping_ = false;
    bool finished_ = false;  // the owner's thread has ended
    std::once_flag stopped_;
    std::optional<MemoryModel> newModel_;  // asked for, not yet taken by the owner
    std::thread owner_;
};

// The recorder's wall time, or the system's without one.
WallTime studyNow(const ProgressRecorder* recorder);

// Schedules with `model` from now on: the program's current model (the review's intervals)
// and, through `recorder` if there is one, every word of the store folded again.
void scheduleWith(const MemoryModel& model, ProgressRecorder* recorder);

// Records through the installed recorder, if there is one: for the panels that are given
// nothing but their frame.
void recordStudy(std::string_view english, StudySource source, std::optional<Grade> grade);

}  // namespace lexivo
