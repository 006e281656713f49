#pragma once
// The progress store's side of syncing: what this store holds that no log has yet (its own
// events, undos and marks, and whatever came by an import), how far each log in the folder was
// read and whether the file still is what was read, the lines waiting for a word not known
// yet, and the merge of what logs and histories bring (by the rules of study/SyncMerge) into
// the store's tables, one transaction per batch. Every call is a short piece of work on the
// thread that owns the store's writes; FolderSync strings them into a pass. A call that reads
// or writes the store returns Expected: the store's failure in its own words (transient when
// another program held the lock), and nothing half written.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "storage/SqliteStatement.h"
#include "storage/SqliteTransaction.h"
#include "study/FsrsFit.h"
#include "study/OwnWords.h"
#include "study/ProgressSummary.h"
#include "study/SyncMerge.h"
#include "support/Expected.h"

namespace lexivo {

class ProgressStore;

// Where what a batch brings comes from: this machine's own log, another machine's log, or
// neither (an import), in which case it goes into this machine's log at the next pass.
enum class Origin { Import = 0, OwnLog = 1, OtherLog = 3 };

// A line whose word is not known yet, kept until an own word's line brings the word.
struct WaitingLine {
    std::string id;  // of the event or mark it holds
    std::string english;
    std::string device;  // the log's: the line's own unless it names one
    Origin origin = Origin::OtherLog;
    std::string line;
};

// What one batch brings. Events flagged undone (older logs and histories) come with the undo
// the flag stands for.
struct DecodedLogLine;

struct SyncBatch {
    std::vector<SyncedEvent> events;
    std::vector<UndoMark> undos;
    std::vector<StarMark> marks;
    std::vector<OwnWordMark> words;
    std::vector<WaitingLine> waiting;
    Origin origin = Origin::Import;

    std::size_t size() const { return events.size() + undos.size() + marks.size() + words.size() + waiting.size(); }
    void clear();
    // Moves a decoded line's event, undo or star mark into the batch, made by `device`; false
    // (the line untouched) for a line of another kind (an own word, a fit, a refusal), which is
    // the caller's to handle.
    bool take(DecodedLogLine& line, const std::string& device);
};

class SyncLedger {
public:
    explicit SyncLedger(ProgressStore& store);

    // This store's machine: the name of its log in the folder.
    Expected<std::string> deviceId();

    // Where this store is: a machine and a path. A store found somewhere else than where it last
    // synced is a copy (a data folder copied to another machine or folder): it takes a new
    // device id, so that the two never share one log, and returns the old one. The first call
    // of a store only notes its place.
    static std::string placeOf(const std::filesystem::path& storeFile);
    Expected<std::optional<std::string>> claimDevice(const std::string& place);

    // How far a log was read, with checksums of what was read, to tell whether the file still is
    // that: of the bytes before `offset` (at most kTailBytes) and of the first damaged line found.
    static constexpr std::int64_t kTailBytes = 4096;
    struct Peer {
        std::int64_t offset = 0;
        std::optional<std::uint32_t> tailCrc;
        std::optional<std::int64_t> damagedAt;
        std::int64_t damagedEnd = 0;
        std::uint32_t damagedCrc = 0;
    };
    // What this store holds that no log has yet, as lines of its own log.
    struct Outgoing {
        std::string lines;
        std::vector<std::int64_t> events;  // rows
        std::vector<std::string> undos;
        std::vector<std::string> marks;
        std::vector<std::string> ownWords;
        bool empty() const { return lines.empty(); }
        std::size_t count() const { return events.size() + undos.size() + marks.size() + ownWords.size(); }
    };
    Expected<Outgoing> outgoing();
    // Notes `written` as in this machine's log; with `after`, the log has been read up to there.
    Expected<> markLogged(const Outgoing& written, const std::optional<Peer>& after);
    // This machine's log no longer holds what was written to it: all of that goes in again.
    Expected<> forgetOwnLog();

    // By the log's key: its device, or a conflict copy's file name.
    Expected<Peer> peer(const std::string& key);

    struct Merged {
        int taken = 0;    // events not known before
        int undone = 0;   // known events taken back since
        int marks = 0;    // star marks not known before
        int words = 0;    // own words not known before
        int refused = 0;  // undos naming a grade of another word or machine
        int waiting = 0;  // lines kept until their word is known
        Merged& operator+=(const Merged& other);
    };
    // Merges an imported history (its undone flags taken as undos) in one transaction.
    Expected<Merged> merge(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                           const std::vector<OwnWordMark>& words = {});
    // Merges the waiting lines whose word is known now.
    Expected<Merged> takeWaiting();

    // An imported history (or what a log brings) merged a batch at a time in one transaction,
    // all or none: a long one is handed over in pieces and committed once (a commit a batch
    // would sync the disk for each). The transaction begins with the first piece; rolled back
    // unless committed, and after a piece that failed nothing more is merged. The words a batch
    // leaves to be replayed whole are replayed once, at the commit, rather than once a batch.
    // Into a store that held no events the index by word is left out until the commit and built
    // there in one sort: kept up a batch at a time it cost a page write for most words of every
    // batch, which grew with the history. What is kept is the same as batch by batch, row for
    // row. The write-ahead log such a transaction grows is cut back to kWalKeptBytes afterwards.
    class Batches {
    public:
        explicit Batches(SyncLedger& ledger);
        ~Batches();
        Batches(const Batches&) = delete;
        Batches& operator=(const Batches&) = delete;
        Expected<> merge(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                         const std::vector<OwnWordMark>& words = {});
        Expected<> merge(SyncBatch& batch);
        // A memory model choice made on `device` (false when it is known already), in the
        // same transaction.
        Expected<bool> mergeFit(const KeptFit& fit, const std::string& device);
        // What was merged, once committed; with a key, the log `key` is noted as read up to `after`.
        Expected<Merged> commit();
        Expected<Merged> commit(const std::string& key, const Peer& after);
        static constexpr std::int64_t kWalKeptBytes = 64 << 20;
        static constexpr int kSortThreads = 2;

    private:
        Expected<> begun();

        SyncLedger& ledger_;
        std::optional<SqliteTransaction> transaction_;
        std::optional<Error> failed_;
        Merged merged_;
    };

    // Adds own words imported on this machine (as of `time`); returns how many were new.
    Expected<int> addOwnWords(const std::vector<OwnWord>& words, WallTime time);
    // Marks these own words, imported earlier, to come before the catalogue's new words (as an
    // import with --first adds them); returns how many were not so before.
    Expected<int> putOwnWordsFirst(const std::vector<std::string>& english);
    // Every own word, in the order they were added (time, then id).
    Expected<std::vector<OwnWordMark>> allOwnWords();

    // The whole history, oldest first (time, then id): every event (undone ones marked), every
    // undo and every star mark.
    Expected<std::vector<SyncedEvent>> allEvents();
    // The same events handed over one at a time, none of them held after: an export of a long
    // history streams (inside readOnce, for one state of the store).
    Expected<> forEachEvent(const std::function<void(const SyncedEvent&)>& take);
    Expected<std::vector<UndoMark>> allUndos();
    Expected<std::vector<StarMark>> allMarks();
    // Every memory model choice kept, oldest first, with the machine it was made on.
    Expected<std::vector<std::pair<KeptFit, std::string>>> allFits();
    // Folds the words with the newest choice kept when the store schedules with other weights
    // (an imported history brought a newer one); true when it changed them.
    Expected<bool> followLatestFit();
    // The words studied and the words starred (byte order), as a word list exports them.
    struct WordsAndStars {
        std::vector<StudiedWord> words;
        std::vector<std::string> starred;
    };
    Expected<WordsAndStars> wordsAndStars();

    // Runs `work` in one read transaction: everything it reads is of one state of the store,
    // whatever another program records meanwhile. Its own failure is handed back as it is.
    Expected<> readOnce(const std::function<Expected<>()>& work);

private:
    std::optional<std::string> claimDeviceIn(const std::string& place);
    Outgoing outgoingIn();
    void markLoggedIn(const Outgoing& written, const std::optional<Peer>& after);
    void forgetOwnLogIn();
    Peer peerIn(const std::string& key);
    Merged takeWaitingIn();
    int addOwnWordsIn(const std::vector<OwnWord>& words, WallTime time);
    int putOwnWordsFirstIn(const std::vector<std::string>& english);
    std::vector<OwnWordMark> allOwnWordsIn();
    std::vector<SyncedEvent> allEventsIn();
    void forEachEventIn(const std::function<void(const SyncedEvent&)>& take);
    std::vector<UndoMark> allUndosIn();
    std::vector<StarMark> allMarksIn();
    Merged mergeIn(SyncBatch& batch);
    void mergeEvents(SyncBatch& batch, Merged& merged);
    void mergeMarks(const SyncBatch& batch, Merged& merged);
    bool mergeOwnWord(const OwnWordMark& word, Origin origin);
    void settleStar(const std::string& english);
    void setPeer(const std::string& key, const Peer& peer);

    // What Batches leaves to its commit: the words to replay whole and, when the store held no
    // events, the index by word (its CREATE statement) with the latest event merged so far.
    struct Deferred {
        std::set<std::string> replays;
        std::string byWordIndex;
        std::optional<std::pair<WallTime, std::string>> latest;
    };
    bool holdsNoEventsIn();
    void beginDeferred();
    void finishDeferred();

    ProgressStore& store_;
    std::optional<Deferred> deferred_;
    // Prepared once per ledger: a word list of a million lines asks each a million times.
    std::optional<SqliteStatement> selectOwnWord_;
    std::optional<SqliteStatement> upsertOwnWord_;
};

// Makes the own words kept in the store at `storeFile` known for this run (study/OwnWords);
// nothing when there is no store yet or it cannot be read (a system-log line; its opening to
// write says why, later).
void loadOwnWords(const std::filesystem::path& storeFile);
// The same from a store already open (the progress reader's).
Expected<> makeOwnWordsKnown(ProgressStore& store);

}  // namespace lexivo
