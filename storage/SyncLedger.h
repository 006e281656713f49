#pragma once
// The progress store's side of syncing: which of this machine's events and star marks its log
// does not hold yet, how far each other machine's log has been read, and the merge of what
// those logs bring (by the rules of study/SyncMerge) into the store's tables, one transaction
// per batch. Used on the thread that owns the store.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/SqliteStatement.h"
#include "storage/SqliteTransaction.h"
#include "study/OwnWords.h"
#include "study/SyncMerge.h"

namespace lexivo {

class ProgressStore;

class SyncLedger {
public:
    explicit SyncLedger(ProgressStore& store);

    const std::string& deviceId();

    // This machine's events and marks not yet in its log (or there not yet as undone), as lines.
    struct Outgoing {
        std::string lines;
        std::vector<std::pair<std::int64_t, int>> events;  // row, and what it was written as (1, or 2 undone)
        std::vector<std::string> marks;
        std::vector<std::string> ownWords;
        bool empty() const { return lines.empty(); }
    };
    Outgoing outgoing();
    // Notes `written` as in this machine's log, which is now `logSize` bytes long.
    void markLogged(const Outgoing& written, std::int64_t logSize);
    // How long this machine's log was when last written (0 when never).
    std::int64_t ownLogSize();
    // The log was lost (gone, or shorter than written): everything goes into it again.
    void forgetOwnLog();

    struct Peer {
        std::int64_t offset = 0;  // read up to here
        bool setAside = false;    // damaged at offset: not read again until it is replaced
    };
    Peer peer(const std::string& device);

    struct Merged {
        int taken = 0;   // events not known before
        int undone = 0;  // known events taken back since
        int marks = 0;   // star marks not known before
        int words = 0;   // own words not known before
        Merged& operator+=(const Merged& other);
    };
    // Merges a batch of events and marks, and moves `device`'s log to `after`, in one transaction.
    Merged merge(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                 const std::vector<OwnWordMark>& words = {});
    Merged merge(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                 const std::vector<OwnWordMark>& words, const std::string& device, const Peer& after);

    // Batches merged in one transaction, all or none: an import of a long history hands its
    // events over a batch at a time and commits once (a commit a batch would sync the disk for
    // each). Rolled back unless committed.
    class Batches {
    public:
        explicit Batches(SyncLedger& ledger);
        void merge(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                   const std::vector<OwnWordMark>& words = {});
        // What was merged, once committed.
        Merged commit();

    private:
        SyncLedger& ledger_;
        SqliteTransaction transaction_;
        Merged merged_;
    };

    // Adds own words imported on this machine (as of `time`); returns how many were new.
    int addOwnWords(const std::vector<OwnWord>& words, WallTime time);
    // Every own word, in the order added.
    std::vector<OwnWordMark> allOwnWords();
    // Marks these own words, imported earlier, to come before the catalogue's new words (as an
    // import with --first adds them); returns how many were not so before.
    int putOwnWordsFirst(const std::vector<std::string>& english);

    // The whole history, oldest first: every event (undone ones marked) and every star mark.
    std::vector<SyncedEvent> allEvents();
    // The same events handed over one at a time, none of them held after: an export of a long
    // history streams (read in one read transaction by the caller, if it needs one state).
    void forEachEvent(const std::function<void(const SyncedEvent&)>& take);
    std::vector<StarMark> allMarks();

private:
    Merged mergeIn(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                   const std::vector<OwnWordMark>& words);
    struct OwnWordStatements {
        SqliteStatement select;
        SqliteStatement upsert;
    };
    bool mergeOwnWord(const OwnWordMark& word, OwnWordStatements& statements);
    void settleStar(const std::string& english);
    void setPeer(const std::string& device, const Peer& peer);

    ProgressStore& store_;
};

// Makes the own words kept in the store at `storeFile` known for this run (study/OwnWords);
// nothing when there is no store yet or it cannot be read (its opening says why, later).
void loadOwnWords(const std::filesystem::path& storeFile);
// The same from a store already open (the progress reader's); throws SqliteError.
void makeOwnWordsKnown(ProgressStore& store);

}  // namespace lexivo
