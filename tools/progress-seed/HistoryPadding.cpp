#include "tools/progress-seed/HistoryPadding.h"

#include "storage/SqliteDatabase.h"
#include "storage/StudyDays.h"

namespace lexivo {

std::int64_t padHistory(const std::filesystem::path& store, std::int64_t total) {
    SqliteDatabase db(store, SqliteDatabase::Mode::ReadWrite);
    const std::int64_t missing = total - db.queryInt64("SELECT count(*) FROM events");
    const std::int64_t words = db.queryInt64("SELECT count(*) FROM words");
    if (missing <= 0 || words == 0) return 0;
    db.exec("BEGIN IMMEDIATE");
    db.exec("CREATE TEMP TABLE padding_words (k INTEGER PRIMARY KEY, english TEXT NOT NULL)");
    db.exec("INSERT INTO padding_words (english) SELECT english FROM words ORDER BY english");
    // Every seventh grade is Again, the rest Good; due a month after the review. Each is an event
    // as the learner's are: an id of its own (when it was made, then random bits) and this
    // store's device, so that it goes into the device log and a sync reads it.
    auto insert = db.prepare(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)"
        " INSERT INTO events (english, time, source, grade, state, stability, difficulty, due, uid, device)"
        " SELECT w.english, f.first - 60 * n.i, 'review', CASE WHEN n.i % 7 = 0 THEN 1 ELSE 3 END, 1, 30.0, 5.0,"
        " f.first - 60 * n.i + 30 * 86400, printf('%016x%016x', (f.first - 60 * n.i) * 65536, random()), d.id"
        " FROM n JOIN padding_words AS w ON w.k = 1 + n.i % ?2,"
        " (SELECT coalesce(min(time), 0) AS first FROM events) AS f, (SELECT id FROM device) AS d");
    insert.bind(1, missing);
    insert.bind(2, words);
    insert.run();
    db.exec("DROP TABLE padding_words");
    // The days studied the store keeps, as its writer would leave them (else its next open lays
    // them out, and a launch's first read waits for that).
    studydays::rebuild(db);
    db.exec("COMMIT");
    return missing;
}

}  // namespace lexivo
