#include "storage/StudyDays.h"

#include <vector>

namespace lexivo {
namespace {

// The grades a study day counts: those the days in a row have always counted.
constexpr const char* kGraded = "grade BETWEEN 1 AND 4 AND undone = 0";

std::int64_t newestEvent(SqliteDatabase& db) { return db.queryInt64("SELECT coalesce(max(id), 0) FROM events"); }

std::optional<std::int64_t> keptStamp(SqliteDatabase& db) {
    auto kept = db.prepare("SELECT events FROM study_days_kept LIMIT 1");
    if (!kept.step()) return std::nullopt;
    return kept.columnInt64(0);
}

void keepStamp(SqliteDatabase& db) {
    db.exec("DELETE FROM study_days_kept");
    auto insert = db.prepare("INSERT INTO study_days_kept (events) VALUES (?)");
    insert.bind(1, newestEvent(db));
    insert.run();
}

int gradesBetween(SqliteDatabase& db, std::int64_t start, std::int64_t end) {
    auto count = db.prepare(std::string("SELECT count(*) FROM events WHERE time >= ? AND time < ? AND ") + kGraded);
    count.bind(1, start);
    count.bind(2, end);
    return count.step() ? static_cast<int>(count.columnInt64(0)) : 0;
}

void writeRow(SqliteDatabase& db, std::int64_t start, std::int64_t end, int grades) {
    if (grades <= 0) {
        auto remove = db.prepare("DELETE FROM study_days WHERE start = ?");
        remove.bind(1, start);
        remove.run();
        return;
    }
    auto upsert = db.prepare(
        "INSERT INTO study_days (start, end, grades) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (start) DO UPDATE SET end = ?2, grades = ?3");
    upsert.bind(1, start);
    upsert.bind(2, end);
    upsert.bind(3, static_cast<std::int64_t>(grades));
    upsert.run();
}

// The span of the study day of times that mostly follow one another, looked up once a day.
class DaySpans {
public:
    std::pair<std::int64_t, std::int64_t> of(WallTime time) {
        if (time < start_ || time >= end_) {
            const StudyDay day = studyDayOf(time);
            start_ = startOfStudyDay(day);
            end_ = startOfStudyDay(day + std::chrono::days(1));
        }
        return {unixSeconds(start_), unixSeconds(end_)};
    }

private:
    WallTime start_ = WallTime::max();
    WallTime end_ = WallTime::min();
};

}  // namespace

namespace studydays {

void createTables(SqliteDatabase& db) {
    db.exec(
        "CREATE TABLE IF NOT EXISTS study_days (start INTEGER PRIMARY KEY, end INTEGER NOT NULL,"
        " grades INTEGER NOT NULL)");
    db.exec("CREATE TABLE IF NOT EXISTS study_days_kept (events INTEGER NOT NULL)");
}

void rebuild(SqliteDatabase& db) {
    // One pass in the order of writing, which is the order of time but for a clock set back or
    // a merge: the day's span is looked up again only when the time leaves it.
    std::map<std::int64_t, std::pair<std::int64_t, int>> days;
    DaySpans spans;
    auto times = db.prepare(std::string("SELECT time FROM events WHERE ") + kGraded);
    while (times.step()) {
        const auto [start, end] = spans.of(wallTimeFromUnix(times.columnInt64(0)));
        auto& day = days[start];
        day.first = end;
        ++day.second;
    }
    db.exec("DELETE FROM study_days");
    auto insert = db.prepare("INSERT INTO study_days (start, end, grades) VALUES (?, ?, ?)");
    for (const auto& [start, day] : days) {
        insert.reset();
        insert.bind(1, start);
        insert.bind(2, day.first);
        insert.bind(3, static_cast<std::int64_t>(day.second));
        insert.run();
    }
    keepStamp(db);
}

bool current(SqliteDatabase& db) {
    const auto stamp = keptStamp(db);
    return stamp && *stamp == newestEvent(db);
}

void forget(SqliteDatabase& db) { db.exec("DELETE FROM study_days_kept"); }

}  // namespace studydays

StudyDayChanges::StudyDayChanges(SqliteDatabase& db) : db_(db), wasCurrent_(studydays::current(db)) {}

void StudyDayChanges::add(WallTime time, int delta) {
    if (time < lastStart_ || time >= lastEnd_) {
        lastDay_ = studyDayOf(time);
        lastStart_ = startOfStudyDay(lastDay_);
        lastEnd_ = startOfStudyDay(lastDay_ + std::chrono::days(1));
    }
    Day& day = days_[unixSeconds(lastStart_)];
    day.end = unixSeconds(lastEnd_);
    day.delta += delta;
}

void StudyDayChanges::apply() {
    if (!wasCurrent_) {
        // Events came in without the rows (a tool): nothing to add to, so all of them again.
        studydays::rebuild(db_);
    } else {
        for (const auto& [start, day] : days_)
            if (day.delta != 0) applyDay(start, day);
        keepStamp(db_);
    }
    days_.clear();
    wasCurrent_ = true;
}

void StudyDayChanges::applyDay(std::int64_t start, const Day& day) {
    struct Row {
        std::int64_t start, end;
        int grades;
    };
    std::vector<Row> touching;
    auto select = db_.prepare("SELECT start, end, grades FROM study_days WHERE start < ? AND end > ?");
    select.bind(1, day.end);
    select.bind(2, start);
    while (select.step())
        touching.push_back({select.columnInt64(0), select.columnInt64(1), static_cast<int>(select.columnInt64(2))});
    // No row touches the day: it had no grade. Its own row: the grades it had and the change.
    int grades = -1;
    if (touching.empty()) grades = day.delta;
    else if (touching.size() == 1 && touching[0].start == start && touching[0].end == day.end)
        grades = touching[0].grades + day.delta;
    if (grades >= 0) {
        writeRow(db_, start, day.end, grades);
        return;
    }
    // Rows of another zone's days over this one (the writer moved), or counts gone wrong: each
    // counted again over its own span, and this day's row beside them.
    for (const Row& row : touching)
        if (row.start != start) writeRow(db_, row.start, row.end, gradesBetween(db_, row.start, row.end));
    writeRow(db_, start, day.end, gradesBetween(db_, start, day.end));
}

StudyDayWalk::StudyDayWalk(SqliteDatabase& db) {
    try {
        if (!studydays::current(db)) return;
        rows_.emplace(db.prepare("SELECT start, end FROM study_days WHERE start < ? ORDER BY start DESC"));
    } catch (const std::exception&) {
        rows_.reset();  // no such table (a store laid out before it): the events answer
    }
}

void StudyDayWalk::seek(WallTime end) {
    rows_->reset();
    rows_->bind(1, unixSeconds(end));
    onRow_ = rows_->step();
}

std::optional<bool> StudyDayWalk::studied(WallTime start, WallTime end) {
    if (!rows_) return std::nullopt;
    // The day before the one asked last goes on from the row where that one stopped.
    if (nextEnd_ != end) seek(end);
    nextEnd_ = start;
    if (!onRow_) return false;
    const std::int64_t rowStart = rows_->columnInt64(0);
    const std::int64_t rowEnd = rows_->columnInt64(1);
    if (rowEnd <= unixSeconds(start)) return false;  // the newest row before the day ends before it
    if (rowStart == unixSeconds(start) && rowEnd == unixSeconds(end)) {
        onRow_ = rows_->step();
        return true;
    }
    rows_.reset();  // a span that is not a day of this zone's
    return std::nullopt;
}

}  // namespace lexivo
