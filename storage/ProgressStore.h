#pragma once
// The learner's progress: "progress.sqlite" in the documents directory, apart from the
// best-time store. Two tables:
//
//   words  (english PRIMARY KEY, state, stability, difficulty, last_review, due, reviews, lapses)
//   events (id, english, time, source, grade, state, stability, difficulty, due, undone)
//   new_word_order (position, english)   the learner's order of new words, drawn once
//   starred (english)                    the words the learner starred
//
// one row per word and one per graded (or seen) event, with the word's memory after it; a grade
// taken back keeps its row, marked undone, and reports leave it out. Times
// are Unix seconds (UTC). The schema's version is PRAGMA user_version; opening brings an older
// file up to date one migration at a time. The file runs in WAL mode with full syncs: an event
// is on disk when record() returns. Several programs may record at once: each event is one
// short write transaction, and a writer waits (busy timeout) for the other's to end.
//
//     auto store = ProgressStore::open(documents / ProgressStore::kFileName);
//     store->record({"house", now, StudySource::Quiz, Grade::Good});

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/SqliteDatabase.h"
#include "study/FsrsScheduler.h"
#include "study/ProgressSummary.h"
#include "study/StudyEvent.h"
#include "study/SyncMerge.h"
#include "study/WallClock.h"
#include "study/WordMemory.h"

namespace lexivo {

class ProgressStore {
public:
    static constexpr const char* kFileName = "progress.sqlite";
    static constexpr std::int64_t kApplicationId = 0x4C787670;  // "Lxvp"
    static constexpr int kSchemaVersion = 5;
    static constexpr int kBusyTimeoutMs = 5000;

    enum class OpenMode { ReadWrite, ReadOnly };

    // Opens (or creates) the store. A file that is damaged or not a progress store is moved
    // aside (one system-log line) and a new store takes its place; with `ReadOnly` (readers
    // such as `lexivo stats`) nothing is created or moved and such a file is an error. Nothing
    // (and `error` filled) when the store cannot be used at all.
    static std::unique_ptr<ProgressStore> open(const std::filesystem::path& file, std::string* error = nullptr,
                                               OpenMode mode = OpenMode::ReadWrite);

    // Records an event and the word's new memory in one transaction: the scheduler grades it
    // from the word's memory as it is in the file at that moment. A game's grade of a word not
    // yet in review is kept as seen only (gradesNewWords). An event that undoes the last grade
    // marks that grade undone and replays the word's other grades, in the same transaction.
    // Returns the memory after it, or nothing (and `error` filled) when it could not be
    // written; then nothing was written.
    std::optional<WordMemory> record(const StudyEvent& event, std::string* error = nullptr);
    // Records many events, in order, in one transaction (imports, tools): all or none.
    bool recordAll(const std::vector<StudyEvent>& events, std::string* error = nullptr);

    std::optional<WordMemory> word(std::string_view english);
    std::vector<StudiedWord> words();
    // Every event from `since` on, oldest first, those undone included (marked).
    std::vector<RecordedEvent> events(WallTime since = wallTimeFromUnix(0));
    // Every graded event not undone, oldest first: what reports count (lighter than events()).
    std::vector<GradedReview> reviews();

    // The learner's order of new words; empty until one is kept.
    std::vector<std::string> newWordOrder();
    // Keeps `order` unless an order is kept already; returns the order that stands.
    std::vector<std::string> keepNewWordOrder(const std::vector<std::string>& order);
    // The words the learner starred, in byte order.
    std::vector<std::string> starredWords();
    // Stars or unstars a word (at once, on disk); the word's memory and events stay as they are.
    // False (and `error` filled) when it could not be written.
    // `time` dates the mark that other machines merge by (the last mark wins).
    bool setStarred(std::string_view english, bool starred, std::string* error = nullptr,
                    WallTime time = systemWallTime());
    // Words whose first graded event (not undone) is at `since` or later.
    int newWordsTakenUpSince(WallTime since);
    // Words already in review before `since` that the review has graded since (the day's cap
    // counts them).
    int reviewsOfKnownWordsSince(WallTime since);

    int schemaVersion();
    // This store's machine: the name of its log in a sync folder.
    const std::string& deviceId();
    const std::filesystem::path& file() const { return file_; }
    // Where opening moved a damaged file before making this new store.
    const std::optional<std::filesystem::path>& setAsideFile() const { return setAside_; }

    // Moves the file (and its WAL and shared-memory files) aside: "<name>.unreadable-<time>".
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string* error);

private:
    ProgressStore(std::filesystem::path file, OpenMode mode);
    void openFile();
    void checkIsOurs();
    void migrate();
    void recordIn(const StudyEvent& event, WordMemory& after);
    void undoIn(const StudyEvent& event, WordMemory& after);
    void writeWord(const std::string& english, const WordMemory& after);
    bool hasEventAfter(const std::string& english, WallTime time);
    // Gives the word the memory its events not undone give, replayed in time order (and each
    // event the memory after it); removes a word left with no event.
    WordMemory replayWord(const std::string& english);
    // Gives the word the memory after `later` (events kept already, each sorting after every
    // other event of the word), continued from the memory it has; each of them the memory after it.
    void continueWord(const std::string& english, std::vector<SyncedEvent>& later);
    void insertEvent(const StudyEvent& event, const WordMemory& after);

    std::filesystem::path file_;
    std::optional<std::filesystem::path> setAside_;
    OpenMode mode_;
    std::unique_ptr<SqliteDatabase> db_;
    FsrsScheduler scheduler_;
    std::string deviceId_;

    friend class SyncLedger;  // merges events from other machines in the same tables
};

}  // namespace lexivo
