#pragma once
// The learner's progress: "progress.sqlite" in the documents directory, apart from the
// best-time store. Its tables:
//
//   words  (english PRIMARY KEY, state, stability, difficulty, last_review, due, reviews, lapses)
//   events (id, english, time, source, grade, state, stability, difficulty, due, undone,
//           uid, device, logged)
//   new_word_order (position, english)   the learner's order of new words, drawn once
//   starred (english)                    the words the learner starred
//   device (id)                          this store's machine, for the sync folder
//   undos                                grades taken back, each naming the grade
//   star_marks, own_words, sync_peers    stars and own words as they travel, and how far the
//   sync_waiting                         logs were read, and lines waiting for their word
//                                        (SyncLedger, FolderSync)
//   study_days, study_days_kept          the days with a grade, kept with every grade (StudyDays)
//
// one row per word and one per graded (or seen) event, with the word's memory after it (the
// events indexed by time and by word, so that a question of a day or of a word reads only
// those events however long the history); the verb drill's items have rows beside the words',
// under keys no word has (study/VerbItem), and their events are of source "verbs". A grade
// taken back keeps its row, marked undone (the undo is an event of its own, in undos), and
// reports leave it out. Every order of events is their time, then their id: the same on every
// machine that holds them. The memories kept are a cache of the fold of each word's events
// with one MemoryModel: a store opened to write with another model (the learner changed the
// retention, a fit was kept, or the store predates the model's table) folds every word again,
// in one transaction, before anything else is written. Times are Unix seconds (UTC). The
// schema's version is PRAGMA
// user_version; opening brings an older file up to date one migration at a time. The file
// runs in WAL mode with full syncs: an event is on disk when record() returns. Several
// programs may record at once: each event is one short write transaction, and a writer waits
// (busy timeout) for the other's to end. What the screens and `stats` show is read through
// ProgressReader, the one reader.
//
//     auto store = ProgressStore::open(documents / ProgressStore::kFileName);
//     if (!store) return failure(store.error().message);
//     (*store)->record({"house", now, StudySource::Quiz, Grade::Good});

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "storage/SqliteDatabase.h"
#include "storage/SqliteStatement.h"
#include "storage/StudyDays.h"
#include "study/FsrsFit.h"
#include "study/FsrsScheduler.h"
#include "study/MemoryModel.h"
#include "study/ProgressSummary.h"
#include "study/StudyEvent.h"
#include "study/SyncMerge.h"
#include "study/WallClock.h"
#include "study/WordMemory.h"
#include "support/Expected.h"

namespace lexivo {

class ProgressStore {
public:
    static constexpr const char* kFileName = "progress.sqlite";
    static constexpr std::int64_t kApplicationId = 0x4C787670;  // "Lxvp"
    static constexpr int kSchemaVersion = 9;
    // Read only, a store of this version or later is read as it is; an older one is laid out
    // first (the reader's queries need the ids and the index by word of the latest step).
    static constexpr int kOldestReadableVersion = kSchemaVersion;
    static constexpr int kBusyTimeoutMs = 5000;

    enum class OpenMode { ReadWrite, ReadOnly };
    // Whether an open reads the whole file through to find damage. A file whose owner is open
    // on it in this run is not read through by the readers that follow (PassedThisRun); the
    // owner itself opens fast and reads it through after (AfterOpening, then checkWholeFile()),
    // so that a launch checks its store once, and not before the first frame.
    enum class Check { WholeFile, PassedThisRun, AfterOpening };

    struct OpenOptions {
        OpenMode mode = OpenMode::ReadWrite;
        // A writer that retries by itself gives a short one.
        int busyTimeoutMs = kBusyTimeoutMs;
        Check check = Check::WholeFile;
        // The machine's clock (the system's when empty): a grade dated more than a day after it
        // is kept, but schedules its word as if made a day from now (see schedulingTime).
        WallClock clock = nullptr;
        // What the memories are folded with; nothing: currentMemoryModel(). The weights of the
        // fit the store keeps (latestFit) stand in for the model's. An open to write folds every
        // word again when the store's memories were folded with another.
        std::optional<MemoryModel> model = std::nullopt;
        // False: `model`'s weights stand even where the store keeps a fit (one about to keep
        // another fit folds its words once, with the new one).
        bool keptFitWeights = true;
    };
    // How far past the clock an event may be dated and still schedule its word from its own time.
    static constexpr std::chrono::hours kAheadAllowance{24};

    // Opens (or creates) the store. A file that is damaged or not a progress store is moved
    // aside (one system-log line) and a new store takes its place; with `ReadOnly` (readers
    // such as `lexivo stats`) nothing is created or moved and such a file is an error. Fails,
    // with the reason in plain words ("... is a folder, not a file"), when the store cannot be
    // used at all; the error is transient when another program held the lock.
    // A store of ours that is empty or older (a kill between its setup steps) is laid out
    // first, with `ReadOnly` too. A folder, FIFO or device at the path is refused before
    // anything opens it; a write-ahead log that is not the file's is set aside rather than
    // merged into it (StoreOpening).
    static Expected<std::unique_ptr<ProgressStore>> open(const std::filesystem::path& file);
    static Expected<std::unique_ptr<ProgressStore>> open(const std::filesystem::path& file, const OpenOptions& options);

    // Records an event and the word's new memory in one transaction: the scheduler grades it
    // from the word's memory as it is in the file at that moment (a grade whose sitting planned
    // its step from that very memory with this store's model keeps the plan's memory: the step
    // is made once). A game's grade of a word not yet in review is kept as seen only
    // (gradesNewWords). An event that undoes the last grade marks that grade undone and
    // replays the word's other grades, in the same transaction.
    // Returns the memory after it, or why it could not be written; then nothing was written,
    // and the error is transient when another program held the lock. An event whose id the
    // store holds already (a grade, or an undo) is left out: the word's memory stays.
    Expected<WordMemory> record(const StudyEvent& event);
    // Records many events, in order, in one transaction (imports, tools): all or none.
    Expected<> recordAll(const std::vector<StudyEvent>& events);

    // Schedules with `model` from now on, folding every word's memory (and the memory after each
    // event) again first when the store's were folded with another: one transaction, all or
    // nothing. Returns the number of words folded again (0 when the model was the store's).
    Expected<int> useMemoryModel(const MemoryModel& model);
    const MemoryModel& memoryModel() const { return model_; }
    // Whether the memories kept were folded with `model` (a reader asks before it reads).
    bool foldedWith(const MemoryModel& model);

    // The parameters the learner chose (a fit kept, or the defaults again), each choice kept
    // with its time so that the newest wins wherever it was made. Fails with the reason when it
    // could not be written.
    Expected<> keepFit(const KeptFit& fit);
    // The newest choice; nothing when the learner never fitted (the defaults apply).
    std::optional<KeptFit> latestFit();
    // For the sync log (FolderSync): this machine's choices its log does not hold yet (with
    // their rows), marking them held, forgetting that they are (the log was lost), and taking
    // another machine's choice (false when it is known already). Throw SqliteError.
    std::vector<std::pair<std::int64_t, KeptFit>> fitsToLog();
    void markFitsLogged(const std::vector<std::int64_t>& rows, bool logged = true);
    void forgetLoggedFits();
    bool mergeFit(const KeptFit& fit, const std::string& device);
    // Every choice kept, oldest first, with the machine it was made on (the export).
    std::vector<std::pair<KeptFit, std::string>> allFits();
    // Folds the words with the newest choice when the store schedules with other weights; true
    // when it changed them. Throws SqliteError.
    bool followLatestFit();

    std::optional<WordMemory> word(std::string_view english);
    // The words studied; verb items (study/VerbItem) are not among them.
    std::vector<StudiedWord> words();
    // The conjugation drill's items, by key, with their memories.
    std::vector<StudiedWord> verbItems();
    // The words' figures the progress card shows, counted in one statement instead of read
    // row by row (verb items left out but counted). A word is in review when graded and
    // scheduled.
    struct WordCounts {
        int verbItems = 0;  // the drill's rows, counted in none of the others
        int seen = 0;       // every word with a row
        int inReview = 0;
        int mature = 0;                   // in review with a stability of `matureStability` days or more
        int dueToday = 0;                 // in review, due before `tomorrow`
        int dueTomorrow = 0;              // in review, due from `tomorrow` to `dayAfter`
        std::optional<WallTime> nextDue;  // the earliest due time in review
    };
    WordCounts wordCounts(WallTime tomorrow, WallTime dayAfter, double matureStability);
    // How many of `words` have a row and are not due before `tomorrow` (no due time included).
    int notDueAmong(const std::vector<std::string>& words, WallTime tomorrow);
    // Every event from `since` on, oldest first, those undone included (marked).
    std::vector<RecordedEvent> events(WallTime since = wallTimeFromUnix(0));
    // Every graded event not undone, oldest first: what reports count (lighter than events()).
    std::vector<GradedReview> reviews();

    // The learner's order of new words; empty until one is kept.
    std::vector<std::string> newWordOrder();
    // Keeps `order` unless an order is kept already; returns the order that stands. When it
    // cannot be kept (said on the system log) `order` stands for this sitting only.
    std::vector<std::string> keepNewWordOrder(const std::vector<std::string>& order);
    // The words the learner starred, in byte order.
    std::vector<std::string> starredWords();
    // Stars or unstars a word (at once, on disk); the word's memory and events stay as they are.
    // Fails with the reason when it could not be written.
    // `time` dates the mark that other machines merge by (the last mark wins).
    Expected<> setStarred(std::string_view english, bool starred, WallTime time = systemWallTime());
    // The same with the mark's id given (a journal's line): a mark the store holds already
    // changes nothing.
    Expected<> setStarred(std::string_view english, bool starred, WallTime time, std::string_view markId);
    // Words whose first graded event (not undone) is at `since` or later.
    int newWordsTakenUpSince(WallTime since);
    // The same for the conjugation drill's items.
    int verbItemsTakenUpSince(WallTime since);
    // Words already in review before `since` that the review has graded since (the day's cap
    // counts them).
    int reviewsOfKnownWordsSince(WallTime since);

    // Graded events not undone at `from` or later and before `to` (if given), oldest first (in
    // the order of writing within one second). An index by time keeps this to the events asked.
    std::vector<GradedReview> gradedBetween(WallTime from, std::optional<WallTime> to = std::nullopt);
    // Whether the word has a graded event (not undone) before `time` (an index by word).
    bool gradedBefore(std::string_view english, WallTime time);
    // Events dated more than kAheadAllowance after `now` (an index by time).
    int eventsAheadOf(WallTime now);
    // Those of `words` that have a graded event (not undone) before `time`: one statement for
    // them all (preparing one a word cost more than the questions).
    std::set<std::string, std::less<>> gradedBefore(const std::set<std::string, std::less<>>& words, WallTime time);
    // Whether any word has a graded event (not undone) at `from` or later and before `to`.
    bool anyGradeBetween(WallTime from, WallTime to);

    // The same question asked again and again: the days in a row ask it for each day studied,
    // back to the first day without a grade. The days studied the writer keeps answer a day's
    // question (asked newest first, they are read in one pass); the events answer what they
    // cannot (a span that is not one of their days), with one statement prepared once. Lives no
    // longer than the read transaction it is made in.
    class GradeDays {
    public:
        explicit GradeDays(ProgressStore& store);
        bool anyBetween(WallTime from, WallTime to);

    private:
        StudyDayWalk days_;
        SqliteStatement statement_;
    };

    // Every read while it lives sees the file as it was at its first read: what another
    // program records meanwhile is not half seen. Throws SqliteError when it cannot begin.
    class ReadTransaction {
    public:
        explicit ReadTransaction(ProgressStore& store);
        ~ReadTransaction();
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;

    private:
        SqliteDatabase& db_;
    };

    // Reads the whole file through (SQLite's quick check). Interrupted: cut short by interrupt().
    enum class WholeCheck { Passed, Damaged, Interrupted };
    WholeCheck checkWholeFile(std::string* problem = nullptr);
    // Cuts short what the connection is doing (from another thread); it fails with SQLITE_INTERRUPT.
    void interrupt();

    int schemaVersion();
    // This store's machine: the name of its log in a sync folder.
    const std::string& deviceId();
    const std::filesystem::path& file() const { return file_; }
    // Where opening moved a damaged file before making this new store.
    const std::optional<std::filesystem::path>& setAsideFile() const { return setAside_; }

    // Moves the file (and its WAL and shared-memory files) aside: "<name>.unreadable-<time>".
    // Fails with the whole message when it cannot.
    static Expected<std::filesystem::path> moveAside(const std::filesystem::path& file);

private:
    ProgressStore(std::filesystem::path file, const OpenOptions& options);
    void openFile();
    // True when the file is a store of ours at the current version; false when it is empty or
    // older. Throws when it is not ours, damaged or newer.
    bool checkIsOurs();
    void migrate();
    void mendMissingTables();
    // Lays the days studied out afresh when events were written without them.
    void keepStudyDaysWhole();
    void recordIn(const StudyEvent& event, WordMemory& after);
    // The memory the event's grade gives its word from `before`: the one its sitting planned
    // (StudyEvent::planned) when that was worked out from `before` with this store's model at
    // the event's own time, else the scheduler's step from `before`.
    WordMemory gradedMemory(const WordMemory& before, const StudyEvent& event) const;
    void insertFit(const KeptFit& fit, const std::string& device);
    void undoIn(const StudyEvent& event, WordMemory& after);
    int takenUpSince(WallTime since, bool verbItems);
    void writeWord(const std::string& english, const WordMemory& after);
    bool hasEventAfter(const std::string& english, WallTime time);
    // Whether a grade, a card seen or an undo of this id is held.
    bool holdsEvent(const std::string& id);
    // Gives the word the memory its events not undone give, replayed in time order (and each
    // event the memory after it); removes a word left with no event.
    WordMemory replayWord(const std::string& english);
    // The same for a word whose events (rows and what they hold) are read already, in replay order.
    WordMemory replayRows(const std::string& english, std::vector<std::int64_t> rows, std::vector<SyncedEvent>& events);
    // Folds every word again with model_ and keeps model_ as the store's; inside a transaction.
    int refoldAll();
    // Gives the word the memory after `later` (events kept already, each sorting after every
    // other event of the word), continued from the memory it has; each of them the memory after it.
    void continueWord(const std::string& english, std::vector<SyncedEvent>& later);
    void insertEvent(const StudyEvent& event, const WordMemory& after);
    // The time a grade schedules its word from: its own, or for one dated more than a day after
    // the clock (another machine's clock far ahead, a history imported from one) a day from now,
    // so that a word is not sent into the far future by a date that has not come.
    WallTime schedulingTime(WallTime time) const;

    std::filesystem::path file_;
    std::optional<std::filesystem::path> setAside_;
    OpenOptions options_;
    std::unique_ptr<SqliteDatabase> db_;
    MemoryModel model_;
    FsrsScheduler scheduler_;
    std::string deviceId_;
    // A word's memory read and written, prepared once (after db_: finalized before it closes).
    std::optional<SqliteStatement> selectWord_;
    std::optional<SqliteStatement> upsertWord_;
    // The days studied that the write under way changes (record, recordAll); none outside one.
    StudyDayChanges* dayChanges_ = nullptr;
    struct ChangesIn {
        ChangesIn(StudyDayChanges*& slot, StudyDayChanges& changes) : slot_(slot) { slot_ = &changes; }
        ~ChangesIn() { slot_ = nullptr; }
        ChangesIn(const ChangesIn&) = delete;
        ChangesIn& operator=(const ChangesIn&) = delete;
        StudyDayChanges*& slot_;
    };

    friend class SyncLedger;  // merges events from other machines in the same tables
};

}  // namespace lexivo
