/*
 * Carries study events, undos, star marks and own words between the progress store's tables and
 * the logs that machines exchange. outgoingIn gathers the rows not yet logged and markLoggedIn
 * flags them once they are written. What arrives comes as a SyncBatch through mergeIn, which takes
 * own words first, then events and their undos, then marks, and last the lines that must wait for
 * a word. Events, undos and marks are inserted under their uid, so a line met again adds no row.
 * Batches holds one transaction over many merges and puts off replays, and in an empty store the
 * index by word, until its commit. Methods ending in In let SqliteError through, and the public
 * ones turn it into an Expected with guarded.
 */
#include "storage/SyncLedger.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <type_traits>

#include "storage/DeviceLog.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteError.h"
#include "storage/SqliteTransaction.h"
#include "storage/StudyDays.h"
#include "storage/SyncIds.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

// Reads the columns in the order of kEventColumns, with `first` the index of uid: 0 where they are
// selected alone, 1 in outgoingIn, which selects the row id before them. A change to that list
// must be made here too.
SyncedEvent eventFrom(const SqliteStatement& s, int first) {
    SyncedEvent event;
    event.id = s.columnText(first);
    event.device = s.columnText(first + 1);
    event.english = s.columnText(first + 2);
    event.time = wallTimeFromUnix(s.columnInt64(first + 3));
    // A source name this program does not know reads as Quiz, so the event is kept and not
    // refused.
    event.source = sourceFromName(s.columnText(first + 4)).value_or(StudySource::Quiz);
    // NULL is an event without a grade and leaves the optional empty.
    if (!s.isNull(first + 5)) event.grade = gradeFromValue(static_cast<long>(s.columnInt64(first + 5)));
    event.undone = s.columnInt64(first + 6) != 0;
    return event;
}

constexpr const char* kEventColumns = "uid, device, english, time, source, grade, undone";

// The origin is stored in the logged column of what a merge inserts, so the enumerators' values
// are part of the stored data. The statements below also compare that column with 0, 1 and 3 as
// plain numbers, so renumbering the enum would change what existing rows mean.
std::int64_t originValue(Origin origin) { return static_cast<std::int64_t>(origin); }

// An older log's or history's undone flag: the grade as it was made, and the undo it stands for.
void splitUndone(SyncBatch& batch) {
    // mergeEvents inserts events with undone 0 and handles the batch's undos after them, so an
    // undo made here finds its grade in the table and goes the same way as one that came as a line
    // of its own.
    for (auto& event : batch.events)
        if (event.undone) {
            event.undone = false;
            batch.undos.push_back(legacyUndoOf(event));
        }
}

// Runs `work`, the store's failure made the Error of the ledger's edge.
template <class Work>
auto guarded(Work&& work) -> Expected<decltype(work())> {
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            return {};
        } else {
            return work();
        }
    } catch (const SqliteError& e) {
        // The second argument marks a busy or locked store, where the same call may succeed later.
        // Exceptions other than SqliteError are not caught here.
        return failure(e.what(), e.primaryCode() == SQLITE_BUSY || e.primaryCode() == SQLITE_LOCKED);
    }
}

// The first file that gives a line that is not empty wins, then the host name; an empty string is
// left when neither is to be had.
std::string machineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id) && !id.empty()) return id;
    }
    // The zeroed buffer and the length one short of it keep the text terminated even when the name
    // fills it.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) return host;
    return {};
}

}  // namespace

// Moves the line's content into the batch under the device given, replacing the one the line was
// decoded with. A line of another kind gives false and is left whole for the caller; after true
// its content has been moved away.
bool SyncBatch::take(DecodedLogLine& line, const std::string& device) {
    switch (line.kind) {
        case DecodedLogLine::Kind::Event:
            line.event.device = device;
            events.push_back(std::move(line.event));
            return true;
        case DecodedLogLine::Kind::Undo:
            line.undo.device = device;
            undos.push_back(std::move(line.undo));
            return true;
        case DecodedLogLine::Kind::Star:
            line.star.device = device;
            marks.push_back(std::move(line.star));
            return true;
        default: return false;
    }
}

// The origin stays as it was, so a batch filled again merges under the last origin set.
void SyncBatch::clear() {
    events.clear();
    undos.clear();
    marks.clear();
    words.clear();
    waiting.clear();
}

SyncLedger::Merged& SyncLedger::Merged::operator+=(const Merged& other) {
    taken += other.taken;
    undone += other.undone;
    marks += other.marks;
    words += other.words;
    refused += other.refused;
    waiting += other.waiting;
    return *this;
}

SyncLedger::SyncLedger(ProgressStore& store) : store_(store) {}

Expected<std::string> SyncLedger::deviceId() {
    return guarded([&] { return store_.deviceId(); });
}

std::string SyncLedger::placeOf(const std::filesystem::path& storeFile) {
    std::error_code ec;
    // Resolving links and relative parts gives one file one place however it was named, and the
    // machine's id in front tells apart the same path on two machines. If the path cannot be
    // resolved it is used as given.
    auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(storeFile, ec), ec);
    if (ec) path = storeFile;
    return machineId() + '\n' + path.string();
}

// Three cases: the place is the one known, and nothing is written; no place was known, and it is
// recorded while the id stays; or it differs, and the store takes a new id and returns the old
// one. Id, flags and place change in one transaction, so a failure cannot leave a new id beside
// the old place.
std::optional<std::string> SyncLedger::claimDeviceIn(const std::string& place) {
    auto& db = *store_.db_;
    const std::string known = db.queryText("SELECT coalesce(place, '') FROM device");
    if (known == place) return std::nullopt;
    SqliteTransaction transaction(db);
    std::optional<std::string> replaced;
    if (!known.empty()) {
        // Somewhere else than where it synced last: a copy. The log of its old id is the
        // original's from now on, read like any other machine's.
        replaced = store_.deviceId();
        const std::string fresh = newSyncId();
        auto id = db.prepare("UPDATE device SET id = ?");
        id.bind(1, std::string_view(fresh));
        id.run();
        // Rows at 3 are passed over both by outgoingIn, which takes 0, and by forgetOwnLogIn,
        // which sets back only 1. Rows still at 0 are left alone and go out under the new id.
        for (const char* table : {"events", "undos", "star_marks", "own_words"})
            db.exec(std::string("UPDATE ") + table + " SET logged = 3 WHERE logged = 1");
        // Clears the id held in memory, so that the store does not go on answering with the one
        // just replaced.
        store_.deviceId_.clear();
    }
    auto set = db.prepare("UPDATE device SET place = ?");
    set.bind(1, std::string_view(place));
    set.run();
    transaction.commit();
    return replaced;
}

// Only reads: the rows keep logged = 0 until markLoggedIn gets this same Outgoing back. It flags
// the rows listed here and no others, so one recorded between the two calls goes out the next
// time.
SyncLedger::Outgoing SyncLedger::outgoingIn() {
    Outgoing out;
    auto& db = *store_.db_;
    const std::string own = store_.deviceId();
    // Own words first: a reader takes a word, then its grades.
    auto words = db.prepare("SELECT uid, device, english, spanish, time, first FROM own_words WHERE logged = 0");
    while (words.step()) {
        const OwnWordMark word{words.columnText(0),
                               words.columnText(1),
                               words.columnText(2),
                               words.columnText(3),
                               wallTimeFromUnix(words.columnInt64(4)),
                               words.columnInt64(5) != 0};
        out.lines += encodeLogLine(word, own);
        out.ownWords.push_back(word.id);
    }
    auto events = db.prepare(std::string("SELECT id, ") + kEventColumns + " FROM events WHERE logged = 0 ORDER BY id");
    while (events.step()) {
        SyncedEvent event = eventFrom(events, 1);
        event.undone = false;  // the undo travels as a line of its own
        out.lines += encodeLogLine(event, own);
        // Events are remembered by row id and the other three by uid, as the updates in
        // markLoggedIn expect.
        out.events.push_back(events.columnInt64(0));
    }
    // Undos follow the events, so a reader meets a grade before the undo that names it. The other
    // order works too, since mergeEvents keeps an undo until its grade comes.
    auto undos = db.prepare("SELECT uid, device, target, english, time FROM undos WHERE logged = 0 ORDER BY rowid");
    while (undos.step()) {
        const UndoMark undo{undos.columnText(0), undos.columnText(1), undos.columnText(2), undos.columnText(3),
                            wallTimeFromUnix(undos.columnInt64(4))};
        out.lines += encodeLogLine(undo, own);
        out.undos.push_back(undo.id);
    }
    auto marks =
        db.prepare("SELECT uid, device, english, time, starred, clock FROM star_marks WHERE logged = 0 ORDER BY rowid");
    while (marks.step()) {
        const StarMark mark{marks.columnText(0),       marks.columnText(1),
                            marks.columnText(2),       wallTimeFromUnix(marks.columnInt64(3)),
                            marks.columnInt64(4) != 0, marks.columnInt64(5)};
        out.lines += encodeLogLine(mark, own);
        out.marks.push_back(mark.id);
    }
    return out;
}

// To be called when the lines are in the log: a row at 1 is no longer taken by outgoingIn. If this
// fails after the lines were written, the rows stay at 0 and go out again under the same uids,
// which a reader ignores. The position in the own log is saved with the flags, so the two cannot
// disagree.
void SyncLedger::markLoggedIn(const Outgoing& written, const std::optional<Peer>& after) {
    auto& db = *store_.db_;
    SqliteTransaction transaction(db);
    auto event = db.prepare("UPDATE events SET logged = 1 WHERE id = ?");
    for (const auto row : written.events) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset; the
        // other loops here reset first for the same reason.
        event.reset();
        event.bind(1, row);
        event.run();
    }
    const std::pair<const char*, const std::vector<std::string>*> byId[] = {
        {"UPDATE undos SET logged = 1 WHERE uid = ?", &written.undos},
        {"UPDATE star_marks SET logged = 1 WHERE uid = ?", &written.marks},
        {"UPDATE own_words SET logged = 1 WHERE uid = ?", &written.ownWords},
    };
    for (const auto& [sql, ids] : byId) {
        auto update = db.prepare(sql);
        for (const auto& id : *ids) {
            update.reset();
            update.bind(1, std::string_view(id));
            update.run();
        }
    }
    if (after) setPeer(store_.deviceId(), *after);
    transaction.commit();
}

// Puts what the own log held back among the outgoing rows and its read position back to the start,
// together: with only one of them done, rows would be missing from a new log, or its reading would
// begin in the middle. Rows that came from elsewhere carry other values of logged and are not
// touched.
void SyncLedger::forgetOwnLogIn() {
    auto& db = *store_.db_;
    SqliteTransaction transaction(db);
    for (const char* table : {"events", "undos", "star_marks", "own_words"})
        db.exec(std::string("UPDATE ") + table + " SET logged = 0 WHERE logged = 1");
    setPeer(store_.deviceId(), {});
    transaction.commit();
}

// A key without a row gives a default Peer, the same as a log not read so far.
SyncLedger::Peer SyncLedger::peerIn(const std::string& key) {
    auto select = store_.db_->prepare(
        "SELECT offset, tail_crc, damaged_at, damaged_end, damaged_crc FROM sync_peers WHERE device = ?");
    select.bind(1, std::string_view(key));
    if (!select.step()) return {};
    Peer peer;
    peer.offset = select.columnInt64(0);
    if (!select.isNull(1)) peer.tailCrc = static_cast<std::uint32_t>(select.columnInt64(1));
    // damaged_at decides for all three columns, which setPeer writes together or leaves NULL
    // together.
    if (!select.isNull(2)) {
        peer.damagedAt = select.columnInt64(2);
        peer.damagedEnd = select.columnInt64(3);
        peer.damagedCrc = static_cast<std::uint32_t>(select.columnInt64(4));
    }
    return peer;
}

// Replaces the whole row for the key, NULLs included: a column left out of the update would keep
// damage or a checksum that belonged to an earlier offset. The numbered parameters are bound once
// and serve both the insert and the update.
void SyncLedger::setPeer(const std::string& key, const Peer& peer) {
    auto upsert = store_.db_->prepare(
        "INSERT INTO sync_peers (device, offset, set_aside, tail_crc, damaged_at, damaged_end, damaged_crc)"
        " VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6) ON CONFLICT (device) DO UPDATE SET offset = ?2, set_aside = 0,"
        " tail_crc = ?3, damaged_at = ?4, damaged_end = ?5, damaged_crc = ?6");
    upsert.bind(1, std::string_view(key));
    upsert.bind(2, peer.offset);
    // An empty optional is bound to write NULL, here and for the damage below.
    if (peer.tailCrc) upsert.bind(3, std::int64_t{*peer.tailCrc});
    else upsert.bind(3, std::optional<double>());
    if (peer.damagedAt) {
        upsert.bind(4, *peer.damagedAt);
        upsert.bind(5, peer.damagedEnd);
        upsert.bind(6, std::int64_t{peer.damagedCrc});
    } else {
        for (int i = 4; i <= 6; ++i) upsert.bind(i, std::optional<double>());
    }
    upsert.run();
}

namespace {

// What an imported history brings, as one batch of its own origin.
SyncBatch importedBatch(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                        const std::vector<OwnWordMark>& words) {
    SyncBatch batch;
    batch.events = events;
    batch.marks = marks;
    batch.words = words;
    batch.origin = Origin::Import;
    return batch;
}

}  // namespace

Expected<SyncLedger::Merged> SyncLedger::merge(const std::vector<SyncedEvent>& events,
                                               const std::vector<StarMark>& marks,
                                               const std::vector<OwnWordMark>& words) {
    // Outside Batches deferred_ is empty, so the words that need a replay are replayed within this
    // one transaction, before its commit.
    return guarded([&] {
        SyncBatch batch = importedBatch(events, marks, words);
        SqliteTransaction transaction(*store_.db_);
        const Merged merged = mergeIn(batch);
        transaction.commit();
        return merged;
    });
}

SyncLedger::Batches::Batches(SyncLedger& ledger) : ledger_(ledger) {}

// Drops what was put off if no commit took it. Left set, deferred_ would make a later merge put
// off replays that nothing then runs.
SyncLedger::Batches::~Batches() { ledger_.deferred_.reset(); }

// Starts the transaction at the first call that needs it and does nothing once it runs. Each step
// below goes through here first, so an error kept in failed_ is returned again by all that follow.
Expected<> SyncLedger::Batches::begun() {
    if (failed_) return tl::unexpected(*failed_);
    if (transaction_) return {};
    Expected<> begun = guarded([&] {
        transaction_.emplace(*ledger_.store_.db_);
        // Once checkpointed, a log grown by a long merge is cut back when it starts over.
        ledger_.store_.db_->exec("PRAGMA journal_size_limit=" + std::to_string(kWalKeptBytes));
        ledger_.beginDeferred();
    });
    if (!begun) failed_ = begun.error();
    return begun;
}

Expected<> SyncLedger::Batches::merge(SyncBatch& batch) {
    Expected<> merged = begun().and_then([&] { return guarded([&] { merged_ += ledger_.mergeIn(batch); }); });
    // A merge that fails may have written part of its batch. Keeping the error makes a later
    // commit() return it and not commit that part.
    if (!merged) failed_ = merged.error();
    return merged;
}

Expected<> SyncLedger::Batches::merge(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                                      const std::vector<OwnWordMark>& words) {
    Expected<> merged = begun().and_then([&] {
        return guarded([&] {
            SyncBatch batch = importedBatch(events, marks, words);
            merged_ += ledger_.mergeIn(batch);
        });
    });
    if (!merged) failed_ = merged.error();
    return merged;
}

Expected<bool> SyncLedger::Batches::mergeFit(const KeptFit& fit, const std::string& device) {
    Expected<bool> merged =
        begun().and_then([&] { return guarded([&] { return ledger_.store_.mergeFit(fit, device); }); });
    if (!merged) failed_ = merged.error();
    return merged;
}

Expected<SyncLedger::Merged> SyncLedger::Batches::commit() {
    return begun().and_then([&] {
        return guarded([&] {
            // Index and replays belong to the same transaction as the events, so no reader sees
            // the new events beside memories that do not count them yet.
            ledger_.finishDeferred();
            transaction_->commit();
            return merged_;
        });
    });
}

// The read position is committed with the rows it covers. Saved before them, a failure in between
// could skip lines for good; saved after them, it would only make known lines be read again.
Expected<SyncLedger::Merged> SyncLedger::Batches::commit(const std::string& key, const Peer& after) {
    return begun().and_then([&] { return guarded([&] { ledger_.setPeer(key, after); }); }).and_then([&] {
        return commit();
    });
}

bool SyncLedger::holdsNoEventsIn() { return store_.db_->queryInt64("SELECT EXISTS (SELECT 1 FROM events)") == 0; }

// Replays are put off in either case. The index by word is dropped only when the store holds no
// events, where building it once at the end costs less than keeping it up with each insert.
void SyncLedger::beginDeferred() {
    deferred_.emplace();
    if (!holdsNoEventsIn()) return;
    auto& db = *store_.db_;
    auto index = db.prepare("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'events_by_word'");
    // With no such index, or none with a definition to run again, byWordIndex stays empty, and
    // mergeEvents takes that to mean the index is in use.
    if (!index.step() || index.isNull(0)) return;
    deferred_->byWordIndex = index.columnText(0);
    // The definition is copied out first, then the read is ended, since SQLite will not drop an
    // index while a statement is still reading.
    index.reset();
    db.exec("DROP INDEX events_by_word");
}

void SyncLedger::finishDeferred() {
    if (!deferred_) return;
    // Taken out before any work, so that a second call finds nothing to do.
    const Deferred deferred = std::move(*deferred_);
    deferred_.reset();
    if (!deferred.byWordIndex.empty()) {
        // The index's one sort, on helper threads of SQLite's sorter; each holds a buffer of its own.
        store_.db_->exec("PRAGMA threads=" + std::to_string(Batches::kSortThreads));
        store_.db_->exec(deferred.byWordIndex);
        store_.db_->exec("PRAGMA threads=0");
    }
    // The replays come after the index is back, so their lookups by word can use it. The set holds
    // a word once however many batches asked for its replay.
    for (const auto& english : deferred.replays) store_.replayWord(english);
}

// Lines that came before their word was known wait in sync_waiting; this merges those whose word
// is now among the own words. Merging them and deleting them share a transaction, so a failure
// neither loses a line nor leaves one waiting that has been taken.
SyncLedger::Merged SyncLedger::takeWaitingIn() {
    auto& db = *store_.db_;
    auto select = db.prepare(
        "SELECT uid, device, logged, line FROM sync_waiting WHERE english IN (SELECT english FROM own_words)");
    // One batch for each origin, because mergeIn stores a single origin for all the rows of its
    // batch.
    std::map<Origin, SyncBatch> batches;
    std::vector<std::string> taken;
    // The select has already matched each line's word with an own word, so the decoder need not
    // ask again.
    const auto known = [](std::string_view) { return true; };
    while (select.step()) {
        taken.push_back(select.columnText(0));
        const auto origin = static_cast<Origin>(select.columnInt64(2));
        auto decoded = decodeLogLine(select.columnText(3), known);
        // A device named in the line itself goes before the one stored beside it.
        const std::string device = decoded.device.value_or(select.columnText(1));
        auto& batch = batches[origin];
        batch.origin = origin;
        batch.take(decoded, device);  // a waiting line is an event, an undo or a mark
    }
    Merged merged;
    if (taken.empty()) return merged;
    SqliteTransaction transaction(db);
    for (auto& [origin, batch] : batches) merged += mergeIn(batch);
    auto remove = db.prepare("DELETE FROM sync_waiting WHERE uid = ?");
    for (const auto& id : taken) {
        remove.reset();
        remove.bind(1, std::string_view(id));
        remove.run();
    }
    transaction.commit();
    return merged;
}

// Runs within the caller's transaction and changes the batch: undone flags become undos and the
// events are sorted. Own words go first because the events and marks that follow may be about
// them.
SyncLedger::Merged SyncLedger::mergeIn(SyncBatch& batch) {
    auto& db = *store_.db_;
    Merged merged;
    splitUndone(batch);
    std::vector<OwnWord> newWords;
    for (const auto& word : batch.words)
        if (mergeOwnWord(word, batch.origin)) {
            ++merged.words;
            newWords.push_back({word.english, word.spanish, word.first});
        }
    // The qualifier picks the free function that makes words known to the program; the plain name
    // would find the member that writes to the store. Only words new to this store are passed.
    lexivo::addOwnWords(newWords);
    mergeEvents(batch, merged);
    mergeMarks(batch, merged);
    if (!batch.waiting.empty()) {
        auto wait = db.prepare(
            "INSERT OR IGNORE INTO sync_waiting (uid, english, device, logged, line) VALUES (?, ?, ?, ?, ?)");
        for (const auto& line : batch.waiting) {
            wait.reset();
            wait.bind(1, std::string_view(line.id));
            wait.bind(2, std::string_view(line.english));
            wait.bind(3, std::string_view(line.device));
            wait.bind(4, originValue(line.origin));
            wait.bind(5, std::string_view(line.line));
            wait.run();
            // An ignored insert changes 0 rows, so a line already waiting under its uid is not
            // counted twice.
            if (sqlite3_changes(db.handle()) > 0) ++merged.waiting;
        }
    }
    return merged;
}

// Works in three stages: events are inserted word by word, undos are matched with events now in
// the table, and then the words whose memory could not simply be continued are replayed, or left
// to finishDeferred when Batches is at work. The day counts are written last, in each call, since
// they are not put off.
void SyncLedger::mergeEvents(SyncBatch& batch, Merged& merged) {
    auto& db = *store_.db_;
    const std::int64_t logged = originValue(batch.origin);
    std::set<std::string> replayed;  // words that must be replayed whole
    auto last = db.prepare("SELECT time, uid FROM events WHERE english = ? ORDER BY time DESC, uid DESC LIMIT 1");
    auto insert = db.prepare(
        "INSERT OR IGNORE INTO events (english, time, source, grade, state, stability, difficulty, due, undone, uid,"
        " device, logged) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)");
    auto inOwnLog = db.prepare("UPDATE events SET logged = 1 WHERE uid = ? AND logged = 0");
    auto undoOf = db.prepare("SELECT uid, device, english FROM undos WHERE target = ?");
    auto forget = db.prepare("DELETE FROM undos WHERE uid = ?");
    auto markUndone = db.prepare("UPDATE events SET undone = 1 WHERE uid = ? AND undone = 0");
    // Made before the first insert, because it has to tell whether the day rows were whole before
    // these events came.
    StudyDayChanges days(db);  // the grades kept and taken back, by day, written at the end
    // Saves a lookup for each event when there is no undo at all, as in a first import.
    const bool anyUndo = db.queryInt64("SELECT EXISTS (SELECT 1 FROM undos)") != 0 || !batch.undos.empty();
    // Whether an undo already kept takes the new event back; an undo that does not match it was forged.
    auto takenBack = [&](const SyncedEvent& event) {
        if (!anyUndo) return false;
        undoOf.reset();
        undoOf.bind(1, std::string_view(event.id));
        bool back = false;
        std::vector<std::string> forged;
        while (undoOf.step()) {
            const UndoMark undo{undoOf.columnText(0), undoOf.columnText(1), event.id, undoOf.columnText(2), {}};
            if (undoMatches(undo, event)) back = true;
            else forged.push_back(undo.id);
        }
        // The bad undos are collected first and deleted once undoOf has read to its end, so that
        // no row is removed from under a running select.
        for (const auto& id : forged) {
            forget.reset();
            forget.bind(1, std::string_view(id));
            forget.run();
            ++merged.refused;
        }
        return back;
    };
    // Word by word, in replay order: the index by word is written in its own order, each of its
    // pages once a batch rather than once an event. A word whose new events all come after the
    // ones it had (a log read on from where it stopped) continues its memory as a replay would,
    // each event written once with the memory after it; any other word is replayed whole.
    std::sort(batch.events.begin(), batch.events.end(), [](const SyncedEvent& a, const SyncedEvent& b) {
        return std::tie(a.english, a.time, a.id) < std::tie(b.english, b.time, b.id);
    });
    // Without the index by word (a store that held no events), a word's events so far are this
    // merge's, none later than the latest before this batch: a word whose events all come after
    // that continues; any other is replayed whole at the end, as an out-of-order one is.
    const bool byWordLeftOut = deferred_ && !deferred_->byWordIndex.empty();
    // Copied before the loop raises deferred_->latest. With 30 as the latest before, word A at 50
    // and word B at 40 are both compared with 30 and continue; compared with the raised value, B
    // would look late after A and be replayed for nothing.
    const auto latestBefore = deferred_ ? deferred_->latest : std::nullopt;
    for (auto group = batch.events.begin(); group != batch.events.end();) {
        const std::string& english = group->english;
        const auto groupEnd =
            std::find_if(group, batch.events.end(), [&](const auto& e) { return e.english != english; });
        bool inOrder = false;
        if (byWordLeftOut) {
            inOrder = !latestBefore || *latestBefore < std::make_pair(group->time, group->id);
        } else {
            // A word without events is in order. If its last event is at 100, new ones from 110 on
            // continue its memory, while one at 90 makes it a replay. Equal times are decided by
            // uid, in the select as in the sort.
            last.reset();
            last.bind(1, std::string_view(english));
            inOrder = !last.step() || std::make_pair(wallTimeFromUnix(last.columnInt64(0)), last.columnText(1)) <
                                          std::make_pair(group->time, group->id);
        }
        // Events that later prove to be known raise this too. That can only make a later word
        // replay when it need not, and cannot let it continue wrongly.
        if (deferred_)
            for (auto event = group; event != groupEnd; ++event)
                if (!deferred_->latest || *deferred_->latest < std::make_pair(event->time, event->id))
                    deferred_->latest = std::make_pair(event->time, event->id);
        // A word out of order starts from an empty memory, which its new rows carry until the
        // replay.
        WordMemory memory = inOrder ? store_.word(english).value_or(WordMemory{}) : WordMemory{};
        bool anyTaken = false;
        for (auto event = group; event != groupEnd; ++event) {
            // Advanced before the insert, since the row stores the memory after its event. An
            // event without a grade stores the memory unchanged.
            if (inOrder && event->grade)
                memory = store_.scheduler_.review(memory, *event->grade, store_.schedulingTime(event->time));
            insert.reset();
            insert.bind(1, std::string_view(event->english));
            insert.bind(2, unixSeconds(event->time));
            insert.bind(3, sourceName(event->source));
            if (event->grade) insert.bind(4, std::int64_t{gradeValue(*event->grade)});
            else insert.bind(4, std::optional<double>());
            insert.bind(5, static_cast<std::int64_t>(memory.state));
            insert.bind(6, memory.stability);
            insert.bind(7, memory.difficulty);
            if (memory.due) insert.bind(8, unixSeconds(*memory.due));
            else insert.bind(8, std::optional<double>());
            insert.bind(9, std::string_view(event->id));
            insert.bind(10, std::string_view(event->device));
            insert.bind(11, logged);
            insert.run();
            // The memory above has already taken this event in, so it cannot be written for the
            // word any more; if another event of the group is new, the word is replayed.
            if (sqlite3_changes(db.handle()) == 0) {
                inOrder = false;  // known already (a line twice): its memory counted twice
                if (batch.origin == Origin::OwnLog) {
                    // Found in this machine's log: it need not go there again.
                    inOwnLog.reset();
                    inOwnLog.bind(1, std::string_view(event->id));
                    inOwnLog.run();
                }
                continue;
            }
            ++merged.taken;
            anyTaken = true;
            // Finds an undo that came in an earlier merge, before its grade did. The grade is
            // stored but marked undone, and as the memory has counted it, the word needs a replay.
            const bool back = takenBack(*event);
            if (back) {
                markUndone.reset();
                markUndone.bind(1, std::string_view(event->id));
                markUndone.run();
                inOrder = false;
            }
            // A grade taken back on arrival never enters the day counts. One undone by this same
            // batch gets +1 here and -1 in the loop over the undos.
            if (event->grade && !back) days.add(event->time, +1);
        }
        // When each event was known already, the word is neither written nor replayed, whatever
        // inOrder says.
        if (anyTaken) {
            if (inOrder) store_.writeWord(english, memory);
            else replayed.insert(english);
        }
        group = groupEnd;
    }

    auto insertUndo = db.prepare(
        "INSERT OR IGNORE INTO undos (uid, target, english, time, device, logged) VALUES (?, ?, ?, ?, ?, ?)");
    auto inOwnLogUndo = db.prepare("UPDATE undos SET logged = 1 WHERE uid = ? AND logged = 0");
    auto target = db.prepare("SELECT english, device, undone, time, grade BETWEEN 1 AND 4 FROM events WHERE uid = ?");
    // The batch's events are stored by now, so an undo finds its grade even if both came together.
    for (const auto& undo : batch.undos) {
        target.reset();
        target.bind(1, std::string_view(undo.target));
        std::optional<std::pair<SyncedEvent, bool>> grade;
        bool counted = false;  // a grade the days studied count
        if (target.step()) {
            // Without a grade the comparison is NULL, which SQLite reads as 0, so undoing such an
            // event takes nothing from a day.
            counted = target.columnInt64(4) != 0;
            SyncedEvent event;
            event.id = undo.target;
            event.english = target.columnText(0);
            event.device = target.columnText(1);
            event.time = wallTimeFromUnix(target.columnInt64(3));
            grade.emplace(std::move(event), target.columnInt64(2) != 0);
        }
        // Naming a grade of another word, or of another machine: not an undo of it.
        if (grade && !undoMatches(undo, grade->first)) {
            ++merged.refused;
            continue;
        }
        // Stored even when its grade is not here: takenBack looks it up when the event arrives.
        insertUndo.reset();
        insertUndo.bind(1, std::string_view(undo.id));
        insertUndo.bind(2, std::string_view(undo.target));
        insertUndo.bind(3, std::string_view(undo.english));
        insertUndo.bind(4, unixSeconds(undo.time));
        insertUndo.bind(5, std::string_view(undo.device));
        insertUndo.bind(6, logged);
        insertUndo.run();
        if (sqlite3_changes(db.handle()) == 0 && batch.origin == Origin::OwnLog) {
            inOwnLogUndo.reset();
            inOwnLogUndo.bind(1, std::string_view(undo.id));
            inOwnLogUndo.run();
        }
        // Two undos of one grade are both kept, but the second finds undone already set and stops
        // here, so the day loses the grade once and merged.undone rises by one.
        if (!grade || grade->second) continue;  // waits for its grade, or the grade is undone already
        markUndone.reset();
        markUndone.bind(1, std::string_view(undo.target));
        markUndone.run();
        if (counted) days.add(grade->first.time, -1);
        ++merged.undone;
        replayed.insert(undo.english);
    }
    // Inside Batches the words are gathered over all its merges, so one that several logs touch is
    // replayed once, at the commit.
    if (deferred_) deferred_->replays.merge(replayed);
    else
        for (const auto& english : replayed) store_.replayWord(english);
    days.apply();
}

// Inserts all the marks first and settles each touched word once afterwards. A mark known already
// changes no star; if it was read from the own log, it is only flagged as being there.
void SyncLedger::mergeMarks(const SyncBatch& batch, Merged& merged) {
    auto& db = *store_.db_;
    std::set<std::string> touched;
    auto insert = db.prepare(
        "INSERT OR IGNORE INTO star_marks (uid, english, time, starred, device, logged, clock)"
        " VALUES (?, ?, ?, ?, ?, ?, ?)");
    auto inOwnLog = db.prepare("UPDATE star_marks SET logged = 1 WHERE uid = ? AND logged = 0");
    for (const auto& mark : batch.marks) {
        insert.reset();
        insert.bind(1, std::string_view(mark.id));
        insert.bind(2, std::string_view(mark.english));
        insert.bind(3, unixSeconds(mark.time));
        insert.bind(4, std::int64_t{mark.starred ? 1 : 0});
        insert.bind(5, std::string_view(mark.device));
        insert.bind(6, originValue(batch.origin));
        insert.bind(7, mark.clock);
        insert.run();
        if (sqlite3_changes(db.handle()) > 0) {
            ++merged.marks;
            touched.insert(mark.english);
        } else if (batch.origin == Origin::OwnLog) {
            inOwnLog.reset();
            inOwnLog.bind(1, std::string_view(mark.id));
            inOwnLog.run();
        }
    }
    for (const auto& english : touched) settleStar(english);
}

// The word is starred as its last mark says.
void SyncLedger::settleStar(const std::string& english) {
    auto& db = *store_.db_;
    // Compares all the marks of the word and not just the new ones, so an older mark that arrives
    // late does not undo a later choice. starMarkWins alone decides, and the order of the rows
    // does not matter to it.
    auto select = db.prepare("SELECT uid, device, time, starred, clock FROM star_marks WHERE english = ?");
    select.bind(1, std::string_view(english));
    std::optional<StarMark> last;
    while (select.step()) {
        const StarMark mark{
            select.columnText(0),       select.columnText(1), english, wallTimeFromUnix(select.columnInt64(2)),
            select.columnInt64(3) != 0, select.columnInt64(4)};
        if (!last || starMarkWins(mark, *last)) last = mark;
    }
    // Both statements take the word as their one parameter and may be run again: a star already
    // set is ignored, and one already gone deletes nothing.
    auto set = db.prepare(last && last->starred ? "INSERT OR IGNORE INTO starred (english) VALUES (?)"
                                                : "DELETE FROM starred WHERE english = ?");
    set.bind(1, std::string_view(english));
    set.run();
}

// Keeps `word` unless the same English word was added first elsewhere; whether it is new here.
bool SyncLedger::mergeOwnWord(const OwnWordMark& word, Origin origin) {
    auto& db = *store_.db_;
    // The two statements are kept between calls, since a long word list comes through here once
    // for each word.
    if (!selectOwnWord_) selectOwnWord_.emplace(db.prepare("SELECT uid, time FROM own_words WHERE english = ?"));
    auto& select = *selectOwnWord_;
    select.reset();
    select.bind(1, std::string_view(word.english));
    const bool known = select.step();
    if (known) {
        // Only the id, the English word and the time are filled in. A rule in ownWordWins that
        // looked at another field would need it selected here.
        const OwnWordMark current{
            select.columnText(0), {}, word.english, {}, wallTimeFromUnix(select.columnInt64(1)), false};
        select.reset();  // no read left open over the schema's changes (Batches)
        if (current.id == word.id && origin == Origin::OwnLog) {
            auto inOwnLog = db.prepare("UPDATE own_words SET logged = 1 WHERE uid = ? AND logged = 0");
            inOwnLog.bind(1, std::string_view(word.id));
            inOwnLog.run();
        }
        // The word already kept stays as it is, its translation and place in the order included.
        if (!ownWordWins(word, current)) return false;
    }
    // The table holds one row for each English word, so a winning mark takes over the row, its uid
    // and device with it.
    if (!upsertOwnWord_)
        upsertOwnWord_.emplace(db.prepare(
            "INSERT INTO own_words (english, spanish, first, time, uid, device, logged)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
            " ON CONFLICT (english) DO UPDATE SET spanish = ?2, first = ?3, time = ?4, uid = ?5, device = ?6,"
            " logged = ?7"));
    auto& upsert = *upsertOwnWord_;
    upsert.reset();
    upsert.bind(1, std::string_view(word.english));
    upsert.bind(2, std::string_view(word.spanish));
    upsert.bind(3, std::int64_t{word.first ? 1 : 0});
    upsert.bind(4, unixSeconds(word.time));
    upsert.bind(5, std::string_view(word.id));
    upsert.bind(6, std::string_view(word.device));
    upsert.bind(7, originValue(origin));
    upsert.run();
    // False also when the row was taken over: the word itself was here before, so mergeIn does not
    // count it as new.
    return !known;
}

int SyncLedger::addOwnWordsIn(const std::vector<OwnWord>& words, WallTime time) {
    // One transaction, merged a piece at a time: a list of a million words never stands in
    // memory twice more as marks and as a batch.
    constexpr std::size_t kPiece = 10000;
    SqliteTransaction transaction(*store_.db_);
    Merged merged;
    std::vector<OwnWordMark> marks;
    // 25000 words go through as pieces of 10000, 10000 and 5000, and a failure in the last undoes
    // none of them separately, as all share the transaction.
    for (std::size_t start = 0; start < words.size(); start += kPiece) {
        marks.clear();
        const std::size_t end = std::min(words.size(), start + kPiece);
        // All words get the same time, but newSyncId rises from call to call, so allOwnWordsIn,
        // which sorts by time and then uid, gives them back in the order of the list.
        for (std::size_t i = start; i < end; ++i)
            marks.push_back({newSyncId(), store_.deviceId(), words[i].english, words[i].spanish, time, words[i].first});
        SyncBatch batch = importedBatch({}, {}, marks);
        merged += mergeIn(batch);
    }
    transaction.commit();
    // Words the store had before are not in this count, so it may be less than the size of the
    // list.
    return merged.words;
}

std::vector<OwnWordMark> SyncLedger::allOwnWordsIn() {
    auto select =
        store_.db_->prepare("SELECT uid, device, english, spanish, time, first FROM own_words ORDER BY time, uid");
    std::vector<OwnWordMark> words;
    while (select.step())
        words.push_back({select.columnText(0), select.columnText(1), select.columnText(2), select.columnText(3),
                         wallTimeFromUnix(select.columnInt64(4)), select.columnInt64(5) != 0});
    return words;
}

std::vector<SyncedEvent> SyncLedger::allEventsIn() {
    auto select = store_.db_->prepare(std::string("SELECT ") + kEventColumns + " FROM events ORDER BY time, uid");
    std::vector<SyncedEvent> events;
    while (select.step()) events.push_back(eventFrom(select, 0));
    return events;
}

// Hands over one event at a time, in the order of allEventsIn, without holding the whole history
// in memory. The select stays open while `take` runs.
void SyncLedger::forEachEventIn(const std::function<void(const SyncedEvent&)>& take) {
    auto select = store_.db_->prepare(std::string("SELECT ") + kEventColumns + " FROM events ORDER BY time, uid");
    while (select.step()) take(eventFrom(select, 0));
}

int SyncLedger::putOwnWordsFirstIn(const std::vector<std::string>& english) {
    SqliteTransaction transaction(*store_.db_);
    // The test for first = 0 makes the count tell the words really moved: one already first,
    // listed twice or not in the table adds 0.
    auto update = store_.db_->prepare("UPDATE own_words SET first = 1 WHERE english = ? AND first = 0");
    int moved = 0;
    for (const auto& word : english) {
        update.reset();
        update.bind(1, std::string_view(word));
        update.run();
        moved += store_.db_->changes();
    }
    transaction.commit();
    return moved;
}

std::vector<UndoMark> SyncLedger::allUndosIn() {
    auto select = store_.db_->prepare("SELECT uid, device, target, english, time FROM undos ORDER BY time, uid");
    std::vector<UndoMark> undos;
    while (select.step())
        undos.push_back({select.columnText(0), select.columnText(1), select.columnText(2), select.columnText(3),
                         wallTimeFromUnix(select.columnInt64(4))});
    return undos;
}

std::vector<StarMark> SyncLedger::allMarksIn() {
    auto select = store_.db_->prepare(
        "SELECT uid, device, english, time, starred, clock FROM star_marks ORDER BY time, clock, device, uid");
    std::vector<StarMark> marks;
    while (select.step())
        marks.push_back({select.columnText(0), select.columnText(1), select.columnText(2),
                         wallTimeFromUnix(select.columnInt64(3)), select.columnInt64(4) != 0, select.columnInt64(5)});
    return marks;
}

// What each call of the ledger's edge does with the store's failure: its message, transient
// when another program held the lock.
Expected<std::optional<std::string>> SyncLedger::claimDevice(const std::string& place) {
    return guarded([&] { return claimDeviceIn(place); });
}
Expected<SyncLedger::Outgoing> SyncLedger::outgoing() {
    return guarded([&] { return outgoingIn(); });
}
Expected<> SyncLedger::markLogged(const Outgoing& written, const std::optional<Peer>& after) {
    return guarded([&] { markLoggedIn(written, after); });
}
Expected<> SyncLedger::forgetOwnLog() {
    return guarded([&] { forgetOwnLogIn(); });
}
Expected<SyncLedger::Peer> SyncLedger::peer(const std::string& key) {
    return guarded([&] { return peerIn(key); });
}
Expected<SyncLedger::Merged> SyncLedger::takeWaiting() {
    return guarded([&] { return takeWaitingIn(); });
}
Expected<int> SyncLedger::addOwnWords(const std::vector<OwnWord>& words, WallTime time) {
    return guarded([&] { return addOwnWordsIn(words, time); });
}
Expected<int> SyncLedger::putOwnWordsFirst(const std::vector<std::string>& english) {
    return guarded([&] { return putOwnWordsFirstIn(english); });
}
Expected<std::vector<OwnWordMark>> SyncLedger::allOwnWords() {
    return guarded([&] { return allOwnWordsIn(); });
}
Expected<std::vector<SyncedEvent>> SyncLedger::allEvents() {
    return guarded([&] { return allEventsIn(); });
}
Expected<> SyncLedger::forEachEvent(const std::function<void(const SyncedEvent&)>& take) {
    return guarded([&] { forEachEventIn(take); });
}
Expected<std::vector<UndoMark>> SyncLedger::allUndos() {
    return guarded([&] { return allUndosIn(); });
}
Expected<std::vector<StarMark>> SyncLedger::allMarks() {
    return guarded([&] { return allMarksIn(); });
}
Expected<std::vector<std::pair<KeptFit, std::string>>> SyncLedger::allFits() {
    return guarded([&] { return store_.allFits(); });
}
Expected<bool> SyncLedger::followLatestFit() {
    return guarded([&] { return store_.followLatestFit(); });
}
Expected<SyncLedger::WordsAndStars> SyncLedger::wordsAndStars() {
    return guarded([&] { return WordsAndStars{store_.words(), store_.starredWords()}; });
}

// What `work` reads through several calls, such as the two lists of wordsAndStars, comes from one
// state of the store, as they share a read transaction. Its own result is carried out in `done`;
// if the reading itself fails, that error is returned in its place.
Expected<> SyncLedger::readOnce(const std::function<Expected<>()>& work) {
    Expected<> done;
    Expected<> read = guarded([&] {
        ProgressStore::ReadTransaction reading(store_);
        done = work();
    });
    return read ? done : read;
}

void loadOwnWords(const std::filesystem::path& storeFile) {
    std::error_code ec;
    // No store yet is the ordinary first run, not an error, and nothing is logged.
    if (!std::filesystem::exists(storeFile, ec)) return;
    auto store = ProgressStore::open(storeFile, {.mode = ProgressStore::OpenMode::ReadOnly});
    if (!store) return;  // its opening to write says why
    if (const Expected<> known = makeOwnWordsKnown(**store); !known)
        // A store that cannot be read now says so where it is opened to be written.
        diag::systemLog("Could not read the own words of " + storeFile.string() + " (" + known.error().message +
                        "); they are unknown until the store opens.");
}

// Reads all the own words and only then passes them on, so a failed read makes none of them known.
Expected<> makeOwnWordsKnown(ProgressStore& store) {
    auto kept = SyncLedger(store).allOwnWords();
    if (!kept) return tl::unexpected(kept.error());
    std::vector<OwnWord> words;
    for (const auto& word : *kept) words.push_back({word.english, word.spanish, word.first});
    addOwnWords(words);
    return {};
}

}  // namespace lexivo
