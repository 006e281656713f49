#pragma once
// The days studied, kept beside the events so that the days in a row cost what they count, not
// the history: one row per study day with a grade (not undone), with the day's start and end as
// the writer's zone gives them, and how many grades it holds.
//
//   study_days (start PRIMARY KEY, end, grades)   Unix seconds; grades > 0
//   study_days_kept (events)                      the newest event id the rows count
//
// The store's writer changes the rows in the transaction that changes a grade (one recorded,
// merged from another machine or imported, or taken back), and lays them out afresh from the
// events when they may not be whole: the migration that brings the table, and an open that finds
// events newer than the rows (a tool wrote the events without them). Every row counts the grades
// of its own span exactly, and every grade lies in a row, so a reader in any zone can trust a
// row whose span is its own day, and a day no row touches has no grade; a row that spans
// something else (the writer ran in another zone) is left to the events (StudyDayWalk says
// nothing).
//
//     StudyDayChanges changes(db);
//     changes.add(event.time, +1);
//     changes.apply();  // before the commit

#include <cstdint>
#include <map>
#include <optional>

#include "storage/SqliteDatabase.h"
#include "storage/SqliteStatement.h"
#include "study/StudyDay.h"
#include "study/WallTime.h"

namespace lexivo {

namespace studydays {

// The tables, as the migration lays them out (empty; rebuild() fills them).
void createTables(SqliteDatabase& db);
// The rows made again from the events, in the process's zone.
void rebuild(SqliteDatabase& db);
// Whether the rows count every event the store holds (none written since without them).
bool current(SqliteDatabase& db);
// Forgets that the rows are whole (their table was lost and laid out empty).
void forget(SqliteDatabase& db);

}  // namespace studydays

// The grades one transaction adds and takes back, by study day, written to the rows at its end.
class StudyDayChanges {
public:
    explicit StudyDayChanges(SqliteDatabase& db);
    // A grade (1 to 4) at `time` kept (+1) or taken back (-1).
    void add(WallTime time, int delta);
    // Writes the rows: laid out afresh when they were not whole before the transaction.
    void apply();

private:
    struct Day {
        std::int64_t end = 0;
        int delta = 0;
    };
    void applyDay(std::int64_t start, const Day& day);

    SqliteDatabase& db_;
    bool wasCurrent_;
    std::map<std::int64_t, Day> days_;  // by start
    StudyDay lastDay_{};
    WallTime lastStart_ = WallTime::max();
    WallTime lastEnd_ = WallTime::min();
};

// The reader's walk back over the days studied, a day at a time, newest first, in one
// statement: asked of a day, whether a grade fell in it, or nothing when the rows cannot say
// (not whole, or spans of another zone's days): then the events are asked.
class StudyDayWalk {
public:
    explicit StudyDayWalk(SqliteDatabase& db);
    std::optional<bool> studied(WallTime start, WallTime end);

private:
    void seek(WallTime end);

    std::optional<SqliteStatement> rows_;
    bool onRow_ = false;
    std::optional<WallTime> nextEnd_;  // the start of the day asked last: the end of the next
};

}  // namespace lexivo
