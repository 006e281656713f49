#include "storage/SyncLedger.h"

#include <sqlite3.h>

#include <map>
#include <set>

#include "storage/DeviceLog.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteError.h"
#include "storage/SqliteTransaction.h"
#include "storage/SyncIds.h"

namespace lexivo {
namespace {

SyncedEvent eventFrom(const SqliteStatement& s, int first) {
    SyncedEvent event;
    event.id = s.columnText(first);
    event.device = s.columnText(first + 1);
    event.english = s.columnText(first + 2);
    event.time = wallTimeFromUnix(s.columnInt64(first + 3));
    event.source = sourceFromName(s.columnText(first + 4)).value_or(StudySource::Quiz);
    if (!s.isNull(first + 5)) event.grade = gradeFromValue(static_cast<long>(s.columnInt64(first + 5)));
    event.undone = s.columnInt64(first + 6) != 0;
    return event;
}

constexpr const char* kEventColumns = "uid, device, english, time, source, grade, undone";

}  // namespace

SyncLedger::Merged& SyncLedger::Merged::operator+=(const Merged& other) {
    taken += other.taken;
    undone += other.undone;
    marks += other.marks;
    words += other.words;
    return *this;
}

SyncLedger::SyncLedger(ProgressStore& store) : store_(store) {}

const std::string& SyncLedger::deviceId() { return store_.deviceId(); }

SyncLedger::Outgoing SyncLedger::outgoing() {
    Outgoing out;
    auto events = store_.db_->prepare(std::string("SELECT id, ") + kEventColumns +
                                      " FROM events WHERE device = ? AND logged != (CASE WHEN undone = 0 THEN 1"
                                      " ELSE 2 END) ORDER BY id");
    events.bind(1, std::string_view(deviceId()));
    while (events.step()) {
        const SyncedEvent event = eventFrom(events, 1);
        out.lines += encodeLogLine(event);
        out.events.emplace_back(events.columnInt64(0), event.undone ? 2 : 1);
    }
    auto marks = store_.db_->prepare(
        "SELECT uid, english, time, starred FROM star_marks WHERE device = ? AND logged = 0 ORDER BY rowid");
    marks.bind(1, std::string_view(deviceId()));
    while (marks.step()) {
        const StarMark mark{marks.columnText(0), deviceId(), marks.columnText(1),
                            wallTimeFromUnix(marks.columnInt64(2)), marks.columnInt64(3) != 0};
        out.lines += encodeLogLine(mark);
        out.marks.push_back(mark.id);
    }
    auto words = store_.db_->prepare(
        "SELECT uid, english, spanish, time, first FROM own_words WHERE device = ? AND logged = 0 ORDER BY rowid");
    words.bind(1, std::string_view(deviceId()));
    std::string wordLines;
    while (words.step()) {
        const OwnWordMark word{words.columnText(0),
                               deviceId(),
                               words.columnText(1),
                               words.columnText(2),
                               wallTimeFromUnix(words.columnInt64(3)),
                               words.columnInt64(4) != 0};
        wordLines += encodeLogLine(word);
        out.ownWords.push_back(word.id);
    }
    out.lines.insert(0, wordLines);  // before the events: a reader takes a word, then its grades
    return out;
}

void SyncLedger::markLogged(const Outgoing& written, std::int64_t logSize) {
    SqliteTransaction transaction(*store_.db_);
    auto event = store_.db_->prepare("UPDATE events SET logged = ? WHERE id = ?");
    for (const auto& [row, as] : written.events) {
        event.reset();
        event.bind(1, std::int64_t{as});
        event.bind(2, row);
        event.run();
    }
    auto mark = store_.db_->prepare("UPDATE star_marks SET logged = 1 WHERE uid = ?");
    for (const auto& id : written.marks) {
        mark.reset();
        mark.bind(1, std::string_view(id));
        mark.run();
    }
    auto word = store_.db_->prepare("UPDATE own_words SET logged = 1 WHERE uid = ?");
    for (const auto& id : written.ownWords) {
        word.reset();
        word.bind(1, std::string_view(id));
        word.run();
    }
    setPeer(deviceId(), {logSize, false});
    transaction.commit();
}

std::int64_t SyncLedger::ownLogSize() { return peer(deviceId()).offset; }

void SyncLedger::forgetOwnLog() {
    SqliteTransaction transaction(*store_.db_);
    store_.db_->exec("UPDATE events SET logged = 0");
    store_.db_->exec("UPDATE star_marks SET logged = 0");
    store_.db_->exec("UPDATE own_words SET logged = 0");
    setPeer(deviceId(), {0, false});
    transaction.commit();
}

SyncLedger::Peer SyncLedger::peer(const std::string& device) {
    auto select = store_.db_->prepare("SELECT offset, set_aside FROM sync_peers WHERE device = ?");
    select.bind(1, std::string_view(device));
    if (!select.step()) return {};
    return {select.columnInt64(0), select.columnInt64(1) != 0};
}

void SyncLedger::setPeer(const std::string& device, const Peer& peer) {
    auto upsert = store_.db_->prepare(
        "INSERT INTO sync_peers (device, offset, set_aside) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (device) DO UPDATE SET offset = ?2, set_aside = ?3");
    upsert.bind(1, std::string_view(device));
    upsert.bind(2, peer.offset);
    upsert.bind(3, std::int64_t{peer.setAside ? 1 : 0});
    upsert.run();
}

SyncLedger::Merged SyncLedger::merge(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                                     const std::vector<OwnWordMark>& words) {
    SqliteTransaction transaction(*store_.db_);
    const Merged merged = mergeIn(events, marks, words);
    transaction.commit();
    return merged;
}

SyncLedger::Merged SyncLedger::merge(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                                     const std::vector<OwnWordMark>& words, const std::string& device,
                                     const Peer& after) {
    SqliteTransaction transaction(*store_.db_);
    const Merged merged = mergeIn(events, marks, words);
    setPeer(device, after);
    transaction.commit();
    return merged;
}

SyncLedger::Batches::Batches(SyncLedger& ledger) : ledger_(ledger), transaction_(*ledger.store_.db_) {}

void SyncLedger::Batches::merge(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                                const std::vector<OwnWordMark>& words) {
    merged_ += ledger_.mergeIn(events, marks, words);
}

SyncLedger::Merged SyncLedger::Batches::commit() {
    transaction_.commit();
    return merged_;
}

SyncLedger::Merged SyncLedger::mergeIn(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                                       const std::vector<OwnWordMark>& words) {
    auto& db = *store_.db_;
    Merged merged;
    std::vector<OwnWord> newWords;
    // Prepared once for the batch: a word list of a million lines is a million of each.
    OwnWordStatements statements{
        db.prepare("SELECT uid, time FROM own_words WHERE english = ?"),
        db.prepare("INSERT INTO own_words (english, spanish, first, time, uid, device, logged)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0) ON CONFLICT (english) DO UPDATE SET spanish = ?2,"
                   " first = ?3, time = ?4, uid = ?5, device = ?6")};
    for (const auto& word : words)
        if (mergeOwnWord(word, statements)) {
            ++merged.words;
            newWords.push_back({word.english, word.spanish, word.first});
        }
    lexivo::addOwnWords(newWords);
    std::set<std::string> touched;                             // words that must be replayed whole
    std::map<std::string, std::vector<SyncedEvent>> appended;  // words whose new events all come last
    auto last = db.prepare("SELECT time, uid FROM events WHERE english = ? ORDER BY time DESC, uid DESC LIMIT 1");
    auto comesLast = [&](const SyncedEvent& event) {
        last.reset();
        last.bind(1, std::string_view(event.english));
        if (!last.step()) return true;
        return std::make_pair(wallTimeFromUnix(last.columnInt64(0)), last.columnText(1)) <
               std::make_pair(event.time, event.id);
    };
    auto known = db.prepare("SELECT undone FROM events WHERE uid = ?");
    auto insert = db.prepare(
        "INSERT INTO events (english, time, source, grade, state, stability, difficulty, due, undone, uid, device)"
        " VALUES (?, ?, ?, ?, 0, 0, 0, NULL, ?, ?, ?)");
    auto markUndone = db.prepare("UPDATE events SET undone = 1 WHERE uid = ?");
    for (const auto& event : events) {
        known.reset();
        known.bind(1, std::string_view(event.id));
        const auto knownUndone = known.step() ? std::optional<bool>(known.columnInt64(0) != 0) : std::nullopt;
        switch (mergeStep(knownUndone, event)) {
            case MergeStep::Take:
                insert.reset();
                insert.bind(1, std::string_view(event.english));
                insert.bind(2, unixSeconds(event.time));
                insert.bind(3, sourceName(event.source));
                if (event.grade) insert.bind(4, std::int64_t{gradeValue(*event.grade)});
                else insert.bind(4, std::optional<double>());
                insert.bind(5, std::int64_t{event.undone ? 1 : 0});
                insert.bind(6, std::string_view(event.id));
                insert.bind(7, std::string_view(event.device));
                // Checked before the insert: whether it sorts after every event the word has.
                if (!touched.contains(event.english) && !event.undone && comesLast(event))
                    appended[event.english].push_back(event);
                else touched.insert(event.english);
                insert.run();
                ++merged.taken;
                break;
            case MergeStep::MarkUndone:
                markUndone.reset();
                markUndone.bind(1, std::string_view(event.id));
                markUndone.run();
                ++merged.undone;
                touched.insert(event.english);
                break;
            case MergeStep::Nothing: break;
        }
    }
    for (const auto& english : touched) store_.replayWord(english);
    // The common case, a log read on from where it stopped: the new events of a word all come
    // after the ones it had, so they continue its memory as a replay would.
    for (auto& [english, later] : appended)
        if (!touched.contains(english)) store_.continueWord(english, later);

    std::set<std::string> starsTouched;
    auto insertMark = db.prepare(
        "INSERT OR IGNORE INTO star_marks (uid, english, time, starred, device, logged) VALUES (?, ?, ?, ?, ?, 0)");
    for (const auto& mark : marks) {
        insertMark.reset();
        insertMark.bind(1, std::string_view(mark.id));
        insertMark.bind(2, std::string_view(mark.english));
        insertMark.bind(3, unixSeconds(mark.time));
        insertMark.bind(4, std::int64_t{mark.starred ? 1 : 0});
        insertMark.bind(5, std::string_view(mark.device));
        insertMark.run();
        if (sqlite3_changes(db.handle()) > 0) {
            ++merged.marks;
            starsTouched.insert(mark.english);
        }
    }
    for (const auto& english : starsTouched) settleStar(english);
    return merged;
}

// The word is starred as its last mark says.
void SyncLedger::settleStar(const std::string& english) {
    auto& db = *store_.db_;
    auto select = db.prepare("SELECT uid, time, starred FROM star_marks WHERE english = ?");
    select.bind(1, std::string_view(english));
    std::optional<StarMark> last;
    while (select.step()) {
        const StarMark mark{
            select.columnText(0), {}, english, wallTimeFromUnix(select.columnInt64(1)), select.columnInt64(2) != 0};
        if (!last || starMarkWins(mark, *last)) last = mark;
    }
    auto set = db.prepare(last && last->starred ? "INSERT OR IGNORE INTO starred (english) VALUES (?)"
                                                : "DELETE FROM starred WHERE english = ?");
    set.bind(1, std::string_view(english));
    set.run();
}

// Keeps `word` unless the same English word was added first elsewhere; whether it is new here.
bool SyncLedger::mergeOwnWord(const OwnWordMark& word, OwnWordStatements& statements) {
    auto& select = statements.select;
    select.reset();
    select.bind(1, std::string_view(word.english));
    const bool known = select.step();
    if (known) {
        const OwnWordMark current{
            select.columnText(0), {}, word.english, {}, wallTimeFromUnix(select.columnInt64(1)), false};
        if (!ownWordWins(word, current)) return false;
    }
    auto& upsert = statements.upsert;
    upsert.reset();
    upsert.bind(1, std::string_view(word.english));
    upsert.bind(2, std::string_view(word.spanish));
    upsert.bind(3, std::int64_t{word.first ? 1 : 0});
    upsert.bind(4, unixSeconds(word.time));
    upsert.bind(5, std::string_view(word.id));
    upsert.bind(6, std::string_view(word.device));
    upsert.run();
    return !known;
}

int SyncLedger::addOwnWords(const std::vector<OwnWord>& words, WallTime time) {
    std::vector<OwnWordMark> marks;
    marks.reserve(words.size());
    for (const auto& word : words)
        marks.push_back({newSyncId(), deviceId(), word.english, word.spanish, time, word.first});
    return merge({}, {}, marks).words;
}

int SyncLedger::putOwnWordsFirst(const std::vector<std::string>& english) {
    SqliteTransaction transaction(*store_.db_);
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

std::vector<OwnWordMark> SyncLedger::allOwnWords() {
    auto select =
        store_.db_->prepare("SELECT uid, device, english, spanish, time, first FROM own_words ORDER BY rowid");
    std::vector<OwnWordMark> words;
    while (select.step())
        words.push_back({select.columnText(0), select.columnText(1), select.columnText(2), select.columnText(3),
                         wallTimeFromUnix(select.columnInt64(4)), select.columnInt64(5) != 0});
    return words;
}

std::vector<SyncedEvent> SyncLedger::allEvents() {
    auto select = store_.db_->prepare(std::string("SELECT ") + kEventColumns + " FROM events ORDER BY time, uid");
    std::vector<SyncedEvent> events;
    while (select.step()) events.push_back(eventFrom(select, 0));
    return events;
}

void SyncLedger::forEachEvent(const std::function<void(const SyncedEvent&)>& take) {
    auto select = store_.db_->prepare(std::string("SELECT ") + kEventColumns + " FROM events ORDER BY time, uid");
    while (select.step()) take(eventFrom(select, 0));
}

std::vector<StarMark> SyncLedger::allMarks() {
    auto select = store_.db_->prepare("SELECT uid, device, english, time, starred FROM star_marks ORDER BY time, uid");
    std::vector<StarMark> marks;
    while (select.step())
        marks.push_back({select.columnText(0), select.columnText(1), select.columnText(2),
                         wallTimeFromUnix(select.columnInt64(3)), select.columnInt64(4) != 0});
    return marks;
}

void loadOwnWords(const std::filesystem::path& storeFile) {
    std::error_code ec;
    if (!std::filesystem::exists(storeFile, ec)) return;
    auto store = ProgressStore::open(storeFile, {.mode = ProgressStore::OpenMode::ReadOnly});
    if (!store) return;
    try {
        makeOwnWordsKnown(**store);
    } catch (const SqliteError&) {
        // A store that cannot be read now says so where it is opened to be written.
    }
}

void makeOwnWordsKnown(ProgressStore& store) {
    std::vector<OwnWord> words;
    for (const auto& word : SyncLedger(store).allOwnWords()) words.push_back({word.english, word.spanish, word.first});
    addOwnWords(words);
}

}  // namespace lexivo
