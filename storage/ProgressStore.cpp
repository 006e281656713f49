#include "storage/ProgressStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "storage/FileAside.h"
#include "storage/SqliteError.h"
#include "storage/SqliteTransaction.h"
#include "storage/StoreOpening.h"
#include "storage/StudyDays.h"
#include "storage/SyncIds.h"
#include "study/PlannedStep.h"
#include "study/SyncMerge.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

// The event a replay takes from a row whose columns, from `first` on, are uid, time, grade and
// undone.
SyncedEvent replayedEvent(SqliteStatement& select, int first) {
    SyncedEvent event;
    event.id = select.columnText(first);
    event.time = wallTimeFromUnix(select.columnInt64(first + 1));
    if (!select.isNull(first + 2)) event.grade = gradeFromValue(static_cast<long>(select.columnInt64(first + 2)));
    event.undone = select.columnInt64(first + 3) != 0;
    return event;
}

// A file that exists and can be read, but is not a progress store this program can use.
class ForeignFile : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

void addSyncColumns(SqliteDatabase& db) {
    db.exec("CREATE TABLE device (id TEXT NOT NULL)");
    const std::string device = newSyncId();
    auto insert = db.prepare("INSERT INTO device (id) VALUES (?)");
    insert.bind(1, std::string_view(device));
    insert.run();
    db.exec("ALTER TABLE events ADD COLUMN uid TEXT");
    db.exec("ALTER TABLE events ADD COLUMN device TEXT");
    // logged: 0 not yet in this device's log, 1 written, 2 written as undone.
    db.exec("ALTER TABLE events ADD COLUMN logged INTEGER NOT NULL DEFAULT 0");
    // The random half of the device id: its first half says when it was made (SyncIds).
    auto ids = db.prepare("UPDATE events SET uid = substr(?1, 17, 16) || printf('%016x', id), device = ?1");
    ids.bind(1, std::string_view(device));
    ids.run();
    db.exec("CREATE UNIQUE INDEX events_by_uid ON events (uid)");
    db.exec("CREATE INDEX events_by_word ON events (english, time, uid)");
    db.exec(
        "CREATE TABLE star_marks (uid TEXT PRIMARY KEY NOT NULL, english TEXT NOT NULL, time INTEGER NOT NULL,"
        " starred INTEGER NOT NULL, device TEXT NOT NULL, logged INTEGER NOT NULL DEFAULT 0)");
    // Stars set before marks had times count as set at the epoch: any later mark wins over them.
    auto stars = db.prepare(
        "INSERT INTO star_marks (uid, english, time, starred, device)"
        " SELECT substr(?1, 17, 16) || printf('%016x', rowid + 0x10000000000000), english, 0, 1, ?1 FROM starred");
    stars.bind(1, std::string_view(device));
    stars.run();
    db.exec(
        "CREATE TABLE sync_peers (device TEXT PRIMARY KEY NOT NULL, offset INTEGER NOT NULL,"
        " set_aside INTEGER NOT NULL DEFAULT 0)");
    // The learner's own words, in the order added.
    db.exec(
        "CREATE TABLE own_words (english TEXT PRIMARY KEY NOT NULL, spanish TEXT NOT NULL, first INTEGER NOT NULL,"
        " time INTEGER NOT NULL, uid TEXT NOT NULL UNIQUE, device TEXT NOT NULL, logged INTEGER NOT NULL DEFAULT 0)");
}

// What converging machines need: a grade taken back is an event of its own (undos), a star
// mark has a hybrid logical clock, the store knows where it was made (device.place: a copy of
// the data folder is found by it), how far each log was read is checked against the file
// (sync_peers' checksums), lines whose word is not known yet wait (sync_waiting), and the
// events no log holds yet are found without a scan. `logged`: 0 in no log yet, 1 in this
// machine's log, 3 taken from another machine's log.
void addConvergence(SqliteDatabase& db) {
    const std::string own = db.queryText("SELECT id FROM device");
    db.exec("ALTER TABLE device ADD COLUMN place TEXT");
    db.exec(
        "CREATE TABLE undos (uid TEXT PRIMARY KEY NOT NULL, target TEXT NOT NULL, english TEXT NOT NULL,"
        " time INTEGER NOT NULL, device TEXT NOT NULL, logged INTEGER NOT NULL DEFAULT 0)");
    db.exec("CREATE INDEX undos_by_target ON undos (target)");
    // What came from a machine whose log this store read was in that log; the rest (an import)
    // goes into this machine's log.
    const char* fromLogs = " WHERE device != ?1 AND device IN (SELECT device FROM sync_peers)";
    for (const char* table : {"events", "star_marks", "own_words"}) {
        auto mark = db.prepare(std::string("UPDATE ") + table + " SET logged = 3" + fromLogs);
        mark.bind(1, std::string_view(own));
        mark.run();
    }
    // The grades taken back so far get the undo their flag stands for; in this machine's log when
    // the flag was written there (2).
    auto undone = db.prepare("SELECT uid, device, english, time, logged FROM events WHERE undone = 1");
    auto insert = db.prepare(
        "INSERT OR IGNORE INTO undos (uid, target, english, time, device, logged) VALUES (?, ?, ?, ?, ?, ?)");
    while (undone.step()) {
        SyncedEvent event;
        event.id = undone.columnText(0);
        event.device = undone.columnText(1);
        event.english = undone.columnText(2);
        event.time = wallTimeFromUnix(undone.columnInt64(3));
        const auto logged = undone.columnInt64(4);
        const UndoMark undo = legacyUndoOf(event);
        insert.reset();
        insert.bind(1, std::string_view(undo.id));
        insert.bind(2, std::string_view(undo.target));
        insert.bind(3, std::string_view(undo.english));
        insert.bind(4, unixSeconds(undo.time));
        insert.bind(5, std::string_view(undo.device));
        insert.bind(6, std::int64_t{logged == 2 ? 1 : logged == 3 ? 3 : 0});
        insert.run();
    }
    db.exec("UPDATE events SET logged = 1 WHERE logged = 2");
    db.exec("CREATE INDEX events_not_logged ON events (id) WHERE logged = 0");
    db.exec("ALTER TABLE star_marks ADD COLUMN clock INTEGER NOT NULL DEFAULT 0");
    db.exec("CREATE INDEX star_marks_by_word ON star_marks (english)");
    db.exec("ALTER TABLE sync_peers ADD COLUMN tail_crc INTEGER");
    db.exec("ALTER TABLE sync_peers ADD COLUMN damaged_at INTEGER");
    db.exec("ALTER TABLE sync_peers ADD COLUMN damaged_end INTEGER");
    db.exec("ALTER TABLE sync_peers ADD COLUMN damaged_crc INTEGER");
    // A log set aside for damage is read again from its start: its good lines are taken now.
    db.exec("UPDATE sync_peers SET offset = 0, set_aside = 0 WHERE set_aside != 0");
    db.exec(
        "CREATE TABLE sync_waiting (uid TEXT PRIMARY KEY NOT NULL, english TEXT NOT NULL, device TEXT NOT NULL,"
        " logged INTEGER NOT NULL, line TEXT NOT NULL)");
    db.exec("CREATE INDEX sync_waiting_by_word ON sync_waiting (english)");
}

// Migration n brings a file from version n to n + 1; each runs in its own transaction.
const std::vector<std::function<void(SqliteDatabase&)>>& migrations() {
    static const std::vector<std::function<void(SqliteDatabase&)>> steps = {
        [](SqliteDatabase& db) {
            db.exec(
                "CREATE TABLE words (english TEXT PRIMARY KEY NOT NULL, state INTEGER NOT NULL,"
                " stability REAL NOT NULL, difficulty REAL NOT NULL, last_review INTEGER, due INTEGER,"
                " reviews INTEGER NOT NULL, lapses INTEGER NOT NULL)");
            db.exec(
                "CREATE TABLE events (id INTEGER PRIMARY KEY, english TEXT NOT NULL, time INTEGER NOT NULL,"
                " source TEXT NOT NULL, grade INTEGER, state INTEGER NOT NULL, stability REAL NOT NULL,"
                " difficulty REAL NOT NULL, due INTEGER)");
            db.exec("CREATE INDEX events_by_time ON events (time)");
        },
        // The learner's order of new words, drawn once.
        [](SqliteDatabase& db) {
            db.exec("CREATE TABLE new_word_order (position INTEGER PRIMARY KEY, english TEXT NOT NULL UNIQUE)");
        },
        // Grades taken back: the event stays, marked.
        [](SqliteDatabase& db) { db.exec("ALTER TABLE events ADD COLUMN undone INTEGER NOT NULL DEFAULT 0"); },
        // The words the learner starred: a mark of its own, apart from the word's history.
        [](SqliteDatabase& db) { db.exec("CREATE TABLE starred (english TEXT PRIMARY KEY NOT NULL)"); },
        // What travels between machines: this store's device id, an id and a device for every
        // event (made from the device id and the row for the events already kept, so that an old
        // store syncs), the star marks with their times, and how far each other device's log
        // has been read; and a word's events found by word, in replay order, without reading the
        // others' (the reader's questions of a word's history and the undo's replay cost what the
        // word has, not what the store has).
        addSyncColumns,
        addConvergence,
        // The model the memories were folded with; none yet, so the first open to write folds
        // every word again (days between reviews became study days).
        [](SqliteDatabase& db) { db.exec("CREATE TABLE IF NOT EXISTS memory_model (model TEXT NOT NULL)"); },
        // The parameters the learner chose to schedule with, each choice with its time (the
        // newest wins), the reviews a fit learnt from (0: the defaults again), the machine it was
        // made on and whether that machine's sync log holds it.
        [](SqliteDatabase& db) {
            db.exec(
                "CREATE TABLE IF NOT EXISTS memory_fits (time INTEGER NOT NULL, reviews INTEGER NOT NULL,"
                " weights TEXT NOT NULL, device TEXT NOT NULL DEFAULT '', logged INTEGER NOT NULL DEFAULT 0)");
        },
        // The days studied, kept by the writer (storage/StudyDays), made here from the events kept.
        [](SqliteDatabase& db) {
            studydays::createTables(db);
            studydays::rebuild(db);
        },
    };
    return steps;
}

// The tables and indexes of a store laid out now, by table: what an opening mends from.
struct LaidOutTable {
    std::string name;
    std::vector<std::string> statements;  // the table's CREATE, then its indexes'
};

const std::vector<LaidOutTable>& currentLayout() {
    static const std::vector<LaidOutTable> layout = [] {
        SqliteDatabase fresh(":memory:", SqliteDatabase::Mode::ReadWriteCreate);
        for (const auto& step : migrations()) step(fresh);
        std::vector<LaidOutTable> tables;
        auto rows = fresh.prepare(
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL ORDER BY rowid");
        while (rows.step()) tables.push_back({rows.columnText(0), {rows.columnText(1)}});
        auto indexes = fresh.prepare(
            "SELECT tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid");
        while (indexes.step())
            for (auto& table : tables)
                if (table.name == indexes.columnText(0)) table.statements.push_back(indexes.columnText(1));
        return tables;
    }();
    return layout;
}

bool isDamagedFileCode(int primary) { return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT; }

// Another connection holds the lock: the same work succeeds once it lets go.
bool isBusyCode(int primary) { return primary == SQLITE_BUSY || primary == SQLITE_LOCKED; }

void bindTime(SqliteStatement& statement, int index, const std::optional<WallTime>& time) {
    if (time) statement.bind(index, unixSeconds(*time));
    else statement.bind(index, std::optional<double>());  // NULL
}

std::optional<WallTime> columnTime(const SqliteStatement& statement, int column) {
    if (statement.isNull(column)) return std::nullopt;
    return wallTimeFromUnix(statement.columnInt64(column));
}

// The memory both tables keep: state, stability, difficulty, from `first` on; then the due time
// at `due`.
WordMemory scheduleFrom(const SqliteStatement& s, int first, int due) {
    WordMemory m;
    m.state = s.columnInt64(first) == 1 ? MemoryState::Review : MemoryState::New;
    m.stability = s.columnDouble(first + 1);
    m.difficulty = s.columnDouble(first + 2);
    m.due = columnTime(s, due);
    return m;
}

// A word's row: the memory, then last_review, due, reviews and lapses.
WordMemory memoryFrom(const SqliteStatement& s, int first) {
    WordMemory m = scheduleFrom(s, first, first + 4);
    m.lastReview = columnTime(s, first + 3);
    m.reviews = static_cast<int>(s.columnInt64(first + 5));
    m.lapses = static_cast<int>(s.columnInt64(first + 6));
    return m;
}

}  // namespace

ProgressStore::ProgressStore(std::filesystem::path file, const OpenOptions& options)
    : file_(std::move(file)),
      options_(options),
      model_(options.model.value_or(currentMemoryModel())),
      scheduler_(model_.scheduler()) {}

Expected<std::unique_ptr<ProgressStore>> ProgressStore::open(const std::filesystem::path& file) {
    return open(file, OpenOptions{});
}

Expected<std::unique_ptr<ProgressStore>> ProgressStore::open(const std::filesystem::path& file,
                                                             const OpenOptions& options) {
    const OpenMode mode = options.mode;
    std::optional<std::filesystem::path> setAside;
    bool strayLogTried = false;
    // At most: the file with its log, the file alone, and a new file in its place.
    for (int round = 0; round < 3; ++round) {
        // A file found wrong is checked whole when it is opened again (after its log is set aside).
        OpenOptions thisRound = options;
        if (round > 0) thisRound.check = Check::WholeFile;
        std::unique_ptr<ProgressStore> store(new ProgressStore(file, thisRound));
        std::string why;
        try {
            store->openFile();
            const bool upToDate = store->checkIsOurs();
            if (mode == OpenMode::ReadOnly) {
                // A store a step behind (only the newest index missing) is read as it is: laying
                // it out would make the read wait while the index is built.
                if (!upToDate && store->db_->queryInt64("PRAGMA user_version") < kOldestReadableVersion) {
                    // Empty, or left between its setup steps: laid out as any run would, then read.
                    store.reset();
                    OpenOptions writer = options;
                    writer.mode = OpenMode::ReadWrite;
                    if (auto laidOut = open(file, writer); !laidOut) return laidOut;
                    return open(file, options);
                }
            } else {
                store->migrate();
                store->mendMissingTables();
                store->keepStudyDaysWhole();
                // The parameters are the learner's, kept in the store with their history (and
                // travelling with it); the retention is this machine's setting.
                if (auto fit = store->latestFit(); fit && options.keptFitWeights) store->model_.weights = fit->weights;
                if (auto folded = store->useMemoryModel(store->model_); !folded) {
                    // Kept as it was: the memories stay those of the old model until a later try.
                    diag::systemLog("The progress store's memories were not folded again: " + folded.error().message);
                }
            }
            store->setAside_ = setAside;
            return store;
        } catch (const NotAStoreFile& e) {
            return failure(e.what());
        } catch (const ForeignFile& e) {
            why = e.what();
        } catch (const SqliteError& e) {
            if (!isDamagedFileCode(e.primaryCode()))
                return failure(file.string() + ": " + plainStoreError(file, e), isBusyCode(e.primaryCode()));
            why = "the file is damaged (" + std::string(e.what()) + ")";
        }
        store.reset();  // closed without merging its log into the file
        if (mode == OpenMode::ReadOnly || setAside) return failure(file.string() + ": " + why);
        // A log that is not the file's makes a sound file look foreign or damaged: the file
        // gets a second chance alone before it is given up.
        if (!strayLogTried) {
            strayLogTried = true;
            if (setStrayLogAside(file)) continue;
        }
        auto movedTo = moveAside(file);
        if (!movedTo) return tl::unexpected(std::move(movedTo.error()));
        diag::systemLog("Moved the unreadable progress store to " + movedTo->string() + " (" + why +
                        ") and started a new one.");
        setAside = std::move(*movedTo);
    }
    return failure(file.string() + ": the store could not be opened");
}

void ProgressStore::openFile() {
    selectWord_.reset();  // of the connection before
    upsertWord_.reset();
    const auto mode =
        options_.mode == OpenMode::ReadOnly ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::ReadWriteCreate;
    // FULL syncs the WAL at every commit: an event that was recorded survives a power cut.
    db_ = openStoreDatabase(file_, {mode, options_.busyTimeoutMs, "FULL"});
    // SQLite opens a file it may not write read-only without a word; every record would fail.
    if (options_.mode == OpenMode::ReadWrite && db_->isReadOnly())
        throw SqliteError(SQLITE_READONLY, "attempt to write a readonly database");
}

bool ProgressStore::checkIsOurs() {
    // One read transaction: another copy's first setup step cannot commit between the reads
    // and make a store being laid out look like another program's file.
    SqliteTransaction read(*db_, SqliteTransaction::Kind::Read);
    const auto applicationId = db_->queryInt64("PRAGMA application_id");  // reads the header: NOTADB here
    const bool empty = applicationId == 0 && db_->queryInt64("SELECT count(*) FROM sqlite_master") == 0;
    if (empty) return false;  // a new file: the migrations lay it out
    if (applicationId != kApplicationId) throw ForeignFile("the file is not a Lexivo progress store");
    if (options_.check == Check::WholeFile && db_->queryText("PRAGMA quick_check") != "ok")
        throw ForeignFile("the file is damaged");
    const auto version = db_->queryInt64("PRAGMA user_version");
    if (version > kSchemaVersion) throw SqliteError(SQLITE_CANTOPEN, "the store was written by a newer Lexivo");
    return version == kSchemaVersion;
}

void ProgressStore::migrate() {
    // WAL only once the file is known to be ours: switching writes to it.
    adoptStoreDatabase(*db_, "WAL", options_.busyTimeoutMs);
    for (;;) {
        SqliteTransaction transaction(*db_);
        // Read under the write lock, so that two programs starting at once migrate once.
        const auto version = db_->queryInt64("PRAGMA user_version");
        if (version >= kSchemaVersion) return;
        if (version == 0) db_->exec("PRAGMA application_id=" + std::to_string(kApplicationId));
        migrations()[static_cast<std::size_t>(version)](*db_);
        db_->exec("PRAGMA user_version=" + std::to_string(version + 1));
        transaction.commit();
    }
}

bool ProgressStore::foldedWith(const MemoryModel& model) {
    auto kept = db_->prepare("SELECT model FROM memory_model LIMIT 1");
    return kept.step() && kept.columnText(0) == memoryModelText(model);
}

Expected<int> ProgressStore::useMemoryModel(const MemoryModel& model) {
    try {
        SqliteTransaction transaction(*db_);
        const std::string text = memoryModelText(model);
        auto kept = db_->prepare("SELECT model FROM memory_model LIMIT 1");
        const bool same = kept.step() && kept.columnText(0) == text;
        model_ = model;
        scheduler_ = model_.scheduler();
        if (same) return 0;
        const int folded = refoldAll();
        db_->exec("DELETE FROM memory_model");
        auto keep = db_->prepare("INSERT INTO memory_model (model) VALUES (?)");
        keep.bind(1, std::string_view(text));
        keep.run();
        transaction.commit();
        return folded;
    } catch (const SqliteError& e) {
        return failure(plainStoreError(file_, e), isBusyCode(e.primaryCode()));
    }
}

Expected<> ProgressStore::keepFit(const KeptFit& fit) {
    try {
        insertFit(fit, deviceId());
        return {};
    } catch (const SqliteError& e) {
        return failure(plainStoreError(file_, e), isBusyCode(e.primaryCode()));
    }
}

void ProgressStore::insertFit(const KeptFit& fit, const std::string& device) {
    auto insert = db_->prepare("INSERT INTO memory_fits (time, reviews, weights, device) VALUES (?, ?, ?, ?)");
    insert.bind(1, unixSeconds(fit.time));
    insert.bind(2, static_cast<std::int64_t>(fit.reviews));
    const std::string text = fitWeightsText(fit.weights);
    insert.bind(3, std::string_view(text));
    insert.bind(4, std::string_view(device));
    insert.run();
}

bool ProgressStore::mergeFit(const KeptFit& fit, const std::string& device) {
    // A log read again from its start brings its choices again: each is kept once.
    auto known = db_->prepare("SELECT 1 FROM memory_fits WHERE time = ? AND weights = ?");
    known.bind(1, unixSeconds(fit.time));
    const std::string text = fitWeightsText(fit.weights);
    known.bind(2, std::string_view(text));
    if (known.step()) return false;
    insertFit(fit, device);
    return true;
}

std::vector<std::pair<std::int64_t, KeptFit>> ProgressStore::fitsToLog() {
    auto select = db_->prepare(
        "SELECT rowid, time, reviews, weights FROM memory_fits WHERE device = ? AND logged = 0 ORDER BY rowid");
    select.bind(1, std::string_view(deviceId()));
    std::vector<std::pair<std::int64_t, KeptFit>> fits;
    while (select.step()) {
        const auto weights = fitWeightsFromText(select.columnText(3));
        if (!weights) continue;
        fits.push_back({select.columnInt64(0),
                        {wallTimeFromUnix(select.columnInt64(1)), static_cast<int>(select.columnInt64(2)), *weights}});
    }
    return fits;
}

void ProgressStore::markFitsLogged(const std::vector<std::int64_t>& rows, bool logged) {
    auto update = db_->prepare("UPDATE memory_fits SET logged = ? WHERE rowid = ?");
    for (const std::int64_t row : rows) {
        update.reset();
        update.bind(1, std::int64_t{logged ? 1 : 0});
        update.bind(2, row);
        update.run();
    }
}

std::vector<std::pair<KeptFit, std::string>> ProgressStore::allFits() {
    auto select = db_->prepare("SELECT time, reviews, weights, device FROM memory_fits ORDER BY time, rowid");
    std::vector<std::pair<KeptFit, std::string>> fits;
    while (select.step()) {
        const auto weights = fitWeightsFromText(select.columnText(2));
        if (!weights) continue;
        fits.push_back({{wallTimeFromUnix(select.columnInt64(0)), static_cast<int>(select.columnInt64(1)), *weights},
                        select.columnText(3)});
    }
    return fits;
}

bool ProgressStore::followLatestFit() {
    const auto newest = latestFit();
    if (!newest || newest->weights == model_.weights) return false;
    MemoryModel model = model_;
    model.weights = newest->weights;
    if (auto folded = useMemoryModel(model); !folded) throw SqliteError(SQLITE_ERROR, folded.error().message);
    return true;
}

void ProgressStore::forgetLoggedFits() { db_->exec("UPDATE memory_fits SET logged = 0"); }

std::optional<KeptFit> ProgressStore::latestFit() {
    // Newest first; a row whose weights do not read (a damaged or hand-edited store) is passed
    // over for the one before it.
    auto select = db_->prepare("SELECT time, reviews, weights FROM memory_fits ORDER BY time DESC, rowid DESC");
    while (select.step()) {
        const auto weights = fitWeightsFromText(select.columnText(2));
        if (!weights) continue;
        return KeptFit{wallTimeFromUnix(select.columnInt64(0)), static_cast<int>(select.columnInt64(1)), *weights};
    }
    return std::nullopt;
}

int ProgressStore::refoldAll() {
    // One pass over the index by word: each word's events arrive together, in replay order.
    auto select = db_->prepare("SELECT english, id, uid, time, grade, undone FROM events ORDER BY english, time, uid");
    std::string english;
    std::vector<std::int64_t> rows;
    std::vector<SyncedEvent> events;
    int words = 0;
    const auto foldWord = [&] {
        if (rows.empty()) return;
        replayRows(english, std::move(rows), events);
        ++words;
        rows.clear();
        events.clear();
    };
    while (select.step()) {
        std::string word = select.columnText(0);
        if (word != english) {
            foldWord();
            english = std::move(word);
        }
        rows.push_back(select.columnInt64(1));
        events.push_back(replayedEvent(select, 2));
    }
    foldWord();
    return words;
}

// A table lost from a store of ours (a tool, a hand, a half-restored backup) is made again when
// what it holds follows from the events: the words' memories are their replay, the stars the last
// mark of each word, the device a new id. Without the events there is nothing to mend from: the
// file is set aside like a damaged one.
void ProgressStore::mendMissingTables() {
    std::set<std::string> present;
    {
        auto rows = db_->prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (rows.step()) present.insert(rows.columnText(0));
    }
    std::vector<const LaidOutTable*> missing;
    for (const auto& table : currentLayout())
        if (!present.contains(table.name)) missing.push_back(&table);
    if (missing.empty()) return;
    const auto lost = [&missing](const char* name) {
        return std::any_of(missing.begin(), missing.end(), [name](const auto* t) { return t->name == name; });
    };
    if (lost("events")) throw ForeignFile("the file has lost its table of events");
    SqliteTransaction transaction(*db_);
    std::string names;
    for (const auto* table : missing) {
        for (const auto& statement : table->statements) db_->exec(statement);
        names += (names.empty() ? "" : ", ") + table->name;
    }
    if (lost("device")) {
        auto insert = db_->prepare("INSERT INTO device (id) VALUES (?)");
        const std::string device = newSyncId();
        insert.bind(1, std::string_view(device));
        insert.run();
        deviceId_.clear();
    }
    if (lost("starred"))
        db_->exec(
            "INSERT INTO starred (english) SELECT english FROM star_marks AS m WHERE starred = 1 AND NOT EXISTS"
            " (SELECT 1 FROM star_marks AS n WHERE n.english = m.english AND (n.time, n.uid) > (m.time, m.uid))");
    if (lost("study_days")) studydays::forget(*db_);  // laid out empty: made again after
    if (lost("words")) {
        std::vector<std::string> words;
        auto rows = db_->prepare("SELECT DISTINCT english FROM events");
        while (rows.step()) words.push_back(rows.columnText(0));
        for (const auto& english : words) replayWord(english);
    }
    transaction.commit();
    diag::systemLog("Mended the progress store " + file_.string() + ": made again what it had lost (" + names + ").");
}

ProgressStore::WholeCheck ProgressStore::checkWholeFile(std::string* problem) {
    try {
        const std::string result = db_->queryText("PRAGMA quick_check");
        if (result == "ok") return WholeCheck::Passed;
        if (problem) *problem = result;
    } catch (const SqliteError& e) {
        if (e.primaryCode() == SQLITE_INTERRUPT) return WholeCheck::Interrupted;
        if (!isDamagedFileCode(e.primaryCode())) throw;
        if (problem) *problem = e.what();
    }
    return WholeCheck::Damaged;
}

void ProgressStore::interrupt() { sqlite3_interrupt(db_->handle()); }

int ProgressStore::schemaVersion() { return static_cast<int>(db_->queryInt64("PRAGMA user_version")); }

void ProgressStore::keepStudyDaysWhole() {
    try {
        if (studydays::current(*db_)) return;
        // Events written without their days (a tool, or the table lost): one pass over them.
        SqliteTransaction transaction(*db_);
        studydays::rebuild(*db_);
        transaction.commit();
    } catch (const SqliteError& e) {
        // Left as they are: the readers ask the events until a later open or write lays them out.
        diag::systemLog("The progress store's days studied were not laid out again: " + plainStoreError(file_, e));
    }
}

Expected<WordMemory> ProgressStore::record(const StudyEvent& event) {
    try {
        SqliteTransaction transaction(*db_);
        StudyDayChanges days(*db_);
        const ChangesIn changing(dayChanges_, days);
        WordMemory after;
        recordIn(event, after);
        days.apply();
        transaction.commit();
        return after;
    } catch (const SqliteError& e) {
        return failure(plainStoreError(file_, e), isBusyCode(e.primaryCode()));
    }
}

Expected<> ProgressStore::recordAll(const std::vector<StudyEvent>& events) {
    try {
        SqliteTransaction transaction(*db_);
        StudyDayChanges days(*db_);
        const ChangesIn changing(dayChanges_, days);
        WordMemory after;
        for (const auto& event : events) recordIn(event, after);
        days.apply();
        transaction.commit();
        return {};
    } catch (const SqliteError& e) {
        return failure(e.what(), isBusyCode(e.primaryCode()));
    }
}

void ProgressStore::recordIn(const StudyEvent& event, WordMemory& after) {
    if (!event.id.empty() && holdsEvent(event.id)) {
        after = word(event.english).value_or(WordMemory{});
        return;  // recorded already (a journal taken in twice)
    }
    if (event.undoesLastGrade) {
        undoIn(event, after);
        return;
    }
    const WordMemory before = word(event.english).value_or(WordMemory{});
    StudyEvent kept = event;
    // Read in the same transaction as the write: whether the word is new is what the file says.
    if (kept.grade && before.state == MemoryState::New && !gradesNewWords(kept.source)) kept.grade.reset();
    after = kept.grade ? gradedMemory(before, kept) : before;
    // An event dated before one the word already has (a clock set back, or one taken from
    // another machine) takes its place in time: the word is replayed in that order, as every
    // machine holding these events replays it.
    const bool outOfOrder = hasEventAfter(kept.english, kept.time);
    writeWord(kept.english, after);
    insertEvent(kept, after);
    if (outOfOrder) after = replayWord(kept.english);
}

WordMemory ProgressStore::gradedMemory(const WordMemory& before, const StudyEvent& event) const {
    const WallTime time = schedulingTime(event.time);
    // The sitting stepped this very memory with this model at this time: its answer is the
    // scheduler's, made once. Anything else (the row changed under the sitting, another model)
    // is graded here, and the owner tells the sitting what was kept.
    if (const auto& plan = event.planned; plan && plan->from == before && plan->model == model_ && time == event.time)
        return plan->after;
    return scheduler_.review(before, *event.grade, time);
}

bool ProgressStore::holdsEvent(const std::string& id) {
    auto held =
        db_->prepare("SELECT 1 FROM events WHERE uid = ?1 UNION ALL SELECT 1 FROM undos WHERE uid = ?1 LIMIT 1");
    held.bind(1, std::string_view(id));
    return held.step();
}

bool ProgressStore::hasEventAfter(const std::string& english, WallTime time) {
    // At the same second the ids decide the order, and a new id may sort before the others.
    auto later = db_->prepare("SELECT 1 FROM events WHERE english = ? AND time >= ? LIMIT 1");
    later.bind(1, std::string_view(english));
    later.bind(2, unixSeconds(time));
    return later.step();
}

void ProgressStore::writeWord(const std::string& english, const WordMemory& after) {
    // Prepared once: a merge writes each word of every batch, thousands a batch.
    if (!upsertWord_)
        upsertWord_.emplace(
            db_->prepare("INSERT INTO words (english, state, stability, difficulty, last_review, due, reviews, lapses)"
                         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (english) DO UPDATE SET state = ?2,"
                         " stability = ?3, difficulty = ?4, last_review = ?5, due = ?6, reviews = ?7, lapses = ?8"));
    auto& upsert = *upsertWord_;
    upsert.reset();
    upsert.bind(1, std::string_view(english));
    upsert.bind(2, static_cast<std::int64_t>(after.state));
    upsert.bind(3, after.stability);
    upsert.bind(4, after.difficulty);
    bindTime(upsert, 5, after.lastReview);
    bindTime(upsert, 6, after.due);
    upsert.bind(7, static_cast<std::int64_t>(after.reviews));
    upsert.bind(8, static_cast<std::int64_t>(after.lapses));
    upsert.run();
}

void ProgressStore::insertEvent(const StudyEvent& event, const WordMemory& after) {
    auto insert = db_->prepare(
        "INSERT INTO events (english, time, source, grade, state, stability, difficulty, due, uid, device)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, std::string_view(event.english));
    insert.bind(2, unixSeconds(event.time));
    insert.bind(3, sourceName(event.source));
    if (event.grade) insert.bind(4, static_cast<std::int64_t>(gradeValue(*event.grade)));
    else insert.bind(4, std::optional<double>());
    insert.bind(5, static_cast<std::int64_t>(after.state));
    insert.bind(6, after.stability);
    insert.bind(7, after.difficulty);
    bindTime(insert, 8, after.due);
    const std::string uid = event.id.empty() ? newSyncId() : event.id;
    insert.bind(9, std::string_view(uid));
    insert.bind(10, std::string_view(deviceId()));
    insert.run();
    if (event.grade && dayChanges_) dayChanges_->add(event.time, +1);
}

// Marks the word's last grade from the event's source on this machine undone and gives the
// word the memory its events not undone give, replayed in time order: the same steps that made
// the memory before that grade, so it comes back bit for bit. A grade made on another machine
// is only ever taken back there. A word left with no event at all is removed, as it was before
// it was first studied.
void ProgressStore::undoIn(const StudyEvent& event, WordMemory& after) {
    auto last = db_->prepare(
        "SELECT id, uid, time, grade BETWEEN 1 AND 4 FROM events WHERE english = ? AND source = ?"
        " AND grade IS NOT NULL AND undone = 0 AND device = ? ORDER BY id DESC LIMIT 1");
    last.bind(1, std::string_view(event.english));
    last.bind(2, sourceName(event.source));
    last.bind(3, std::string_view(deviceId()));
    if (!last.step()) {
        after = word(event.english).value_or(WordMemory{});
        return;  // nothing of that source to take back
    }
    const std::int64_t row = last.columnInt64(0);
    const std::string target = last.columnText(1);
    // The grade stays as it was; the undo is an event of its own that names it.
    auto undo = db_->prepare("INSERT INTO undos (uid, target, english, time, device) VALUES (?, ?, ?, ?, ?)");
    const std::string uid = event.id.empty() ? newSyncId() : event.id;
    undo.bind(1, std::string_view(uid));
    undo.bind(2, std::string_view(target));
    undo.bind(3, std::string_view(event.english));
    undo.bind(4, unixSeconds(event.time));
    undo.bind(5, std::string_view(deviceId()));
    undo.run();
    auto mark = db_->prepare("UPDATE events SET undone = 1 WHERE id = ?");
    mark.bind(1, row);
    mark.run();
    if (last.columnInt64(3) != 0 && dayChanges_) dayChanges_->add(wallTimeFromUnix(last.columnInt64(2)), -1);
    after = replayWord(event.english);
}

WordMemory ProgressStore::replayWord(const std::string& english) {
    auto select = db_->prepare("SELECT id, uid, time, grade, undone FROM events WHERE english = ? ORDER BY time, uid");
    select.bind(1, std::string_view(english));
    std::vector<std::int64_t> rows;
    std::vector<SyncedEvent> events;
    while (select.step()) {
        rows.push_back(select.columnInt64(0));
        events.push_back(replayedEvent(select, 1));
    }
    return replayRows(english, rows, events);
}

WordMemory ProgressStore::replayRows(const std::string& english, std::vector<std::int64_t> rows,
                                     std::vector<SyncedEvent>& events) {
    const bool anyKept = std::any_of(events.begin(), events.end(), [](const auto& e) { return !e.undone; });
    if (!anyKept) {
        auto remove = db_->prepare("DELETE FROM words WHERE english = ?");
        remove.bind(1, std::string_view(english));
        remove.run();
        return {};
    }
    // Events dated far ahead are replayed from a day after the clock; sorted again in replay
    // order with their rows (ids are unique), so that the memories line up with the rows.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        events[i].time = schedulingTime(events[i].time);
    }
    std::sort(order.begin(), order.end(), [&events](auto a, auto b) { return replaysBefore(events[a], events[b]); });
    {
        std::vector<std::int64_t> sortedRows;
        std::vector<SyncedEvent> sortedEvents;
        for (const auto i : order) {
            sortedRows.push_back(rows[i]);
            sortedEvents.push_back(std::move(events[i]));
        }
        rows = std::move(sortedRows);
        events = std::move(sortedEvents);
    }
    std::vector<WordMemory> afterEach;
    const WordMemory memory = replayInOrder(events, scheduler_, &afterEach);
    auto update = db_->prepare("UPDATE events SET state = ?, stability = ?, difficulty = ?, due = ? WHERE id = ?");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        update.reset();
        update.bind(1, static_cast<std::int64_t>(afterEach[i].state));
        update.bind(2, afterEach[i].stability);
        update.bind(3, afterEach[i].difficulty);
        bindTime(update, 4, afterEach[i].due);
        update.bind(5, rows[i]);
        update.run();
    }
    writeWord(english, memory);
    return memory;
}

WallTime ProgressStore::schedulingTime(WallTime time) const {
    const WallTime now = options_.clock ? options_.clock() : systemWallTime();
    return std::min(time, now + std::chrono::duration_cast<std::chrono::seconds>(kAheadAllowance));
}

int ProgressStore::eventsAheadOf(WallTime now) {
    auto statement = db_->prepare("SELECT count(*) FROM events WHERE time > ?");
    statement.bind(1, unixSeconds(now + std::chrono::duration_cast<std::chrono::seconds>(kAheadAllowance)));
    return statement.step() ? static_cast<int>(statement.columnInt64(0)) : 0;
}

const std::string& ProgressStore::deviceId() {
    if (deviceId_.empty()) deviceId_ = db_->queryText("SELECT id FROM device");
    return deviceId_;
}

std::optional<WordMemory> ProgressStore::word(std::string_view english) {
    if (!selectWord_)
        selectWord_.emplace(db_->prepare(
            "SELECT state, stability, difficulty, last_review, due, reviews, lapses FROM words WHERE english = ?"));
    auto& statement = *selectWord_;
    statement.reset();
    statement.bind(1, english);
    std::optional<WordMemory> memory;
    if (statement.step()) memory = memoryFrom(statement, 0);
    statement.reset();  // no read left open: a schema change or a checkpoint waits for none
    return memory;
}

namespace {

// The rows in byte order of their key: read in the table's own order and sorted here, which
// costs less than SQLite's walk of the index by key, a seek into the table for each row.
std::vector<StudiedWord> wordRows(SqliteDatabase& db, const char* where) {
    auto statement = db.prepare(
        std::string("SELECT english, state, stability, difficulty, last_review, due, reviews, lapses FROM words"
                    " NOT INDEXED WHERE ") +
        where);
    std::vector<StudiedWord> rows;
    while (statement.step()) rows.push_back({statement.columnText(0), memoryFrom(statement, 1)});
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.english < b.english; });
    return rows;
}

}  // namespace

// A verb item's key holds U+001F (study/VerbItem), which no word has.
std::vector<StudiedWord> ProgressStore::words() { return wordRows(*db_, "instr(english, char(31)) = 0"); }

std::vector<StudiedWord> ProgressStore::verbItems() { return wordRows(*db_, "instr(english, char(31)) > 0"); }

ProgressStore::WordCounts ProgressStore::wordCounts(WallTime tomorrow, WallTime dayAfter, double matureStability) {
    // A scan of the table, not of its key's index: every row is asked, and the table is smaller.
    auto statement = db_->prepare(
        "SELECT count(*) - count(r.word), count(r.word), count(r.due),"
        " count(CASE WHEN r.due IS NOT NULL AND r.stability >= ?3 THEN 1 END), count(CASE WHEN r.due < ?1 THEN 1 END),"
        " count(CASE WHEN r.due >= ?1 AND r.due < ?2 THEN 1 END), min(r.due)"
        " FROM (SELECT CASE WHEN instr(english, char(31)) = 0 THEN 1 END AS word,"
        " CASE WHEN state = 1 AND instr(english, char(31)) = 0 THEN due END AS due, stability"
        " FROM words NOT INDEXED) AS r");
    statement.bind(1, unixSeconds(tomorrow));
    statement.bind(2, unixSeconds(dayAfter));
    statement.bind(3, matureStability);
    WordCounts counts;
    if (!statement.step()) return counts;
    const auto count = [&statement](int column) { return static_cast<int>(statement.columnInt64(column)); };
    counts.verbItems = count(0);
    counts.seen = count(1);
    counts.inReview = count(2);
    counts.mature = count(3);
    counts.dueToday = count(4);
    counts.dueTomorrow = count(5);
    counts.nextDue = columnTime(statement, 6);
    return counts;
}

int ProgressStore::notDueAmong(const std::vector<std::string>& words, WallTime tomorrow) {
    const std::set<std::string_view> distinct(words.begin(), words.end());
    auto statement = db_->prepare("SELECT due FROM words WHERE english = ?");
    int count = 0;
    for (const auto english : distinct) {
        statement.reset();
        statement.bind(1, english);
        if (!statement.step()) continue;
        const auto due = columnTime(statement, 0);
        if (!(due && *due < tomorrow)) ++count;
    }
    return count;
}

std::vector<RecordedEvent> ProgressStore::events(WallTime since) {
    auto statement = db_->prepare(
        "SELECT english, time, source, grade, state, stability, difficulty, due, undone FROM events WHERE time >= ?"
        " ORDER BY time, uid");
    statement.bind(1, unixSeconds(since));
    std::vector<RecordedEvent> rows;
    while (statement.step()) {
        RecordedEvent row;
        row.event.english = statement.columnText(0);
        row.event.time = wallTimeFromUnix(statement.columnInt64(1));
        row.event.source = sourceFromName(statement.columnText(2)).value_or(StudySource::Quiz);
        if (!statement.isNull(3)) row.event.grade = gradeFromValue(static_cast<long>(statement.columnInt64(3)));
        row.after = scheduleFrom(statement, 4, 7);
        row.undone = statement.columnInt64(8) != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<GradedReview> ProgressStore::reviews() {
    // In the order of time, then of id, as every machine holding these events orders them: read
    // in the order of writing (the order of time but for a clock set back or a merge) and sorted
    // after, which costs less than sorting in SQL.
    auto statement =
        db_->prepare("SELECT english, time, grade, uid FROM events WHERE grade IS NOT NULL AND undone = 0 ORDER BY id");
    std::vector<std::pair<GradedReview, std::string>> rows;
    while (statement.step()) {
        const auto grade = gradeFromValue(static_cast<long>(statement.columnInt64(2)));
        if (!grade) continue;  // not a grade this program writes
        rows.push_back(
            {{statement.columnText(0), wallTimeFromUnix(statement.columnInt64(1)), *grade}, statement.columnText(3)});
    }
    const auto before = [](const auto& a, const auto& b) {
        return std::tie(a.first.time, a.second) < std::tie(b.first.time, b.second);
    };
    if (!std::is_sorted(rows.begin(), rows.end(), before)) std::sort(rows.begin(), rows.end(), before);
    std::vector<GradedReview> reviews;
    reviews.reserve(rows.size());
    for (auto& row : rows) reviews.push_back(std::move(row.first));
    return reviews;
}

std::vector<std::string> ProgressStore::newWordOrder() {
    auto statement = db_->prepare("SELECT english FROM new_word_order ORDER BY position");
    std::vector<std::string> order;
    while (statement.step()) order.push_back(statement.columnText(0));
    return order;
}

std::vector<std::string> ProgressStore::keepNewWordOrder(const std::vector<std::string>& order) {
    try {
        SqliteTransaction transaction(*db_);
        // Another copy of the program may have drawn one first: theirs stands.
        if (db_->queryInt64("SELECT count(*) FROM new_word_order") == 0) {
            auto insert = db_->prepare("INSERT OR IGNORE INTO new_word_order (position, english) VALUES (?, ?)");
            std::int64_t position = 0;
            for (const auto& english : order) {
                insert.reset();
                insert.bind(1, position++);
                insert.bind(2, std::string_view(english));
                insert.run();
            }
        }
        transaction.commit();
    } catch (const SqliteError& e) {
        // Kept for this sitting only; the next one tries again.
        diag::systemLog(std::string("Could not keep the order of new words (") + e.what() +
                        "); this sitting takes the drawn one");
        return order;
    }
    return newWordOrder();
}

std::vector<std::string> ProgressStore::starredWords() {
    auto statement = db_->prepare("SELECT english FROM starred ORDER BY english");
    std::vector<std::string> words;
    while (statement.step()) words.push_back(statement.columnText(0));
    return words;
}

Expected<> ProgressStore::setStarred(std::string_view english, bool starred, WallTime time) {
    return setStarred(english, starred, time, {});
}

Expected<> ProgressStore::setStarred(std::string_view english, bool starred, WallTime time, std::string_view markId) {
    try {
        SqliteTransaction transaction(*db_);
        if (!markId.empty()) {
            auto held = db_->prepare("SELECT 1 FROM star_marks WHERE uid = ?");
            held.bind(1, markId);
            if (held.step()) return {};  // kept already: a second mark would win over a later one
        }
        auto statement = db_->prepare(starred ? "INSERT OR IGNORE INTO starred (english) VALUES (?)"
                                              : "DELETE FROM starred WHERE english = ?");
        statement.bind(1, english);
        statement.run();
        // The mark is what other machines learn of the star: its clock comes after every mark of
        // the word this machine knows, so it decides here and everywhere, whatever the clocks say.
        auto latest = db_->prepare(
            "SELECT coalesce(max(CASE WHEN clock > 0 THEN clock ELSE time * 1000 END), 0) FROM star_marks"
            " WHERE english = ?");
        latest.bind(1, english);
        const std::int64_t clock = nextStarClock(time, latest.step() ? latest.columnInt64(0) : 0);
        auto mark = db_->prepare(
            "INSERT INTO star_marks (uid, english, time, starred, device, clock) VALUES (?, ?, ?, ?, ?, ?)");
        const std::string uid = markId.empty() ? newSyncId() : std::string(markId);
        mark.bind(1, std::string_view(uid));
        mark.bind(2, english);
        mark.bind(3, clock / 1000);
        mark.bind(4, std::int64_t{starred ? 1 : 0});
        mark.bind(5, std::string_view(deviceId()));
        mark.bind(6, clock);
        mark.run();
        transaction.commit();
        return {};
    } catch (const SqliteError& e) {
        return failure(e.what(), isBusyCode(e.primaryCode()));
    }
}

// Both counts look at the events since `since` (an index by time) and ask the index by word
// whether each word had a grade before: what they cost follows the day, not the history.
int ProgressStore::newWordsTakenUpSince(WallTime since) { return takenUpSince(since, false); }

int ProgressStore::verbItemsTakenUpSince(WallTime since) { return takenUpSince(since, true); }

int ProgressStore::takenUpSince(WallTime since, bool verbItems) {
    auto statement = db_->prepare(
        "SELECT count(DISTINCT english) FROM events AS e WHERE time >= ?1 AND grade IS NOT NULL AND undone = 0"
        " AND (source = 'verbs') = ?2 AND NOT EXISTS (SELECT 1 FROM events AS b WHERE b.english = e.english AND b.time "
        "< ?1"
        " AND b.grade IS NOT NULL AND b.undone = 0)");
    statement.bind(1, unixSeconds(since));
    statement.bind(2, std::int64_t{verbItems ? 1 : 0});
    return statement.step() ? static_cast<int>(statement.columnInt64(0)) : 0;
}

int ProgressStore::reviewsOfKnownWordsSince(WallTime since) {
    auto statement = db_->prepare(
        "SELECT count(DISTINCT english) FROM events AS e WHERE time >= ?1 AND source = 'review'"
        " AND grade IS NOT NULL AND undone = 0"
        " AND EXISTS (SELECT 1 FROM events AS b WHERE b.english = e.english AND b.time < ?1"
        " AND b.grade IS NOT NULL AND b.undone = 0)");
    statement.bind(1, unixSeconds(since));
    return statement.step() ? static_cast<int>(statement.columnInt64(0)) : 0;
}

std::vector<GradedReview> ProgressStore::gradedBetween(WallTime from, std::optional<WallTime> to) {
    auto statement = db_->prepare(
        "SELECT english, time, grade FROM events WHERE time >= ?1 AND (?2 IS NULL OR time < ?2)"
        " AND grade IS NOT NULL AND undone = 0 ORDER BY time, uid");
    statement.bind(1, unixSeconds(from));
    bindTime(statement, 2, to);
    std::vector<GradedReview> rows;
    while (statement.step()) {
        const auto grade = gradeFromValue(static_cast<long>(statement.columnInt64(2)));
        if (!grade) continue;  // not a grade this program writes
        rows.push_back({statement.columnText(0), wallTimeFromUnix(statement.columnInt64(1)), *grade});
    }
    return rows;
}

bool ProgressStore::gradedBefore(std::string_view english, WallTime time) {
    auto statement = db_->prepare(
        "SELECT EXISTS (SELECT 1 FROM events WHERE english = ? AND time < ? AND grade BETWEEN 1 AND 4"
        " AND undone = 0)");
    statement.bind(1, english);
    statement.bind(2, unixSeconds(time));
    return statement.step() && statement.columnInt64(0) != 0;
}

std::set<std::string, std::less<>> ProgressStore::gradedBefore(const std::set<std::string, std::less<>>& words,
                                                               WallTime time) {
    auto statement = db_->prepare(
        "SELECT EXISTS (SELECT 1 FROM events WHERE english = ? AND time < ? AND grade BETWEEN 1 AND 4"
        " AND undone = 0)");
    std::set<std::string, std::less<>> graded;
    for (const auto& english : words) {
        statement.reset();
        statement.bind(1, std::string_view(english));
        statement.bind(2, unixSeconds(time));
        if (statement.step() && statement.columnInt64(0) != 0) graded.insert(english);
    }
    return graded;
}

bool ProgressStore::anyGradeBetween(WallTime from, WallTime to) { return GradeDays(*this).anyBetween(from, to); }

ProgressStore::GradeDays::GradeDays(ProgressStore& store)
    : days_(*store.db_),
      statement_(store.db_->prepare(
          "SELECT EXISTS (SELECT 1 FROM events WHERE time >= ? AND time < ? AND grade BETWEEN 1 AND 4"
          " AND undone = 0)")) {}

bool ProgressStore::GradeDays::anyBetween(WallTime from, WallTime to) {
    if (const auto kept = days_.studied(from, to)) return *kept;
    statement_.reset();
    statement_.bind(1, unixSeconds(from));
    statement_.bind(2, unixSeconds(to));
    return statement_.step() && statement_.columnInt64(0) != 0;
}

ProgressStore::ReadTransaction::ReadTransaction(ProgressStore& store) : db_(*store.db_) {
    db_.exec("BEGIN");
    try {
        // A deferred transaction takes its snapshot at its first read: taken here, at once.
        db_.queryInt64("SELECT count(*) FROM sqlite_master");
    } catch (const SqliteError&) {
        db_.exec("ROLLBACK");
        throw;
    }
}

ProgressStore::ReadTransaction::~ReadTransaction() {
    if (!db_.inTransaction()) return;
    try {
        db_.exec("COMMIT");
    } catch (const SqliteError&) {
        // Nothing was written: ending a read cannot lose anything.
    }
}

Expected<std::filesystem::path> ProgressStore::moveAside(const std::filesystem::path& file) {
    auto target = moveFileAside(file, "unreadable");
    if (!target)
        return failure("the unreadable progress store " + file.string() +
                       " could not be moved aside: " + target.error().message);
    // A log left beside the old file would be replayed into the new one: it goes with the file.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        std::error_code ec;
        if (std::filesystem::exists(companion, ec)) std::filesystem::rename(companion, target->string() + suffix, ec);
    }
    return target;
}

}  // namespace lexivo
