#pragma once
// How both stores (the best-time store and the progress store) open their SQLite file, in one
// order:
//   1. the path is checked without opening it: a folder, a FIFO, a device or a socket there is
//      refused at once with a plain reason (SQLite would wait forever on a FIFO);
//   2. a write-ahead log that cannot belong to the file (the file is missing or empty) is set
//      aside before SQLite sees it;
//   3. the connection opens with the store's busy timeout and sync level, and does not merge
//      its log into the file when it closes, so that a log found wrong by the store's own
//      checks can still be set aside with the file untouched (setStrayLogAside);
//   4. once the store's checks pass, adoptStoreDatabase sets the journal mode and lets closing
//      checkpoint again.
// Errors are told in plain words ("the data folder ... is read-only") by plainStoreError.
//
//     auto db = openStoreDatabase(file, {SqliteDatabase::Mode::ReadWriteCreate, 250, "EXTRA"});
//     ... the store's own checks ...
//     adoptStoreDatabase(*db, "DELETE", 250);

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "storage/SqliteDatabase.h"

namespace lexivo {

class SqliteError;

// The path holds something that is not a file (a folder, a FIFO, a device...): nothing was
// opened and nothing is moved aside.
class NotAStoreFile : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct StoreOpenRules {
    SqliteDatabase::Mode mode = SqliteDatabase::Mode::ReadWriteCreate;
    int busyTimeoutMs = 250;
    const char* synchronous = "FULL";  // FULL or EXTRA
};

// Why the path cannot hold a store, in plain words ("... is a folder, not a file"); nothing
// when it is a regular file (links followed) or nothing is there yet.
std::optional<std::string> storePathProblem(const std::filesystem::path& file);

// Steps 1 to 3 above. Throws NotAStoreFile or SqliteError.
std::unique_ptr<SqliteDatabase> openStoreDatabase(const std::filesystem::path& file, const StoreOpenRules& rules);

// Step 4: the file is the store's. `journalMode` is set only on a connection that writes,
// waiting up to `busyTimeoutMs` for another copy that sets it at the same moment.
void adoptStoreDatabase(SqliteDatabase& db, const char* journalMode, int busyTimeoutMs);

// Sets aside the write-ahead log beside `file` ("<file>-wal.stray-<time>"), logging it, with
// its index removed; for a log that made a file fail its store's checks, once the connection
// that read it is closed. True when there was one and it is out of the way.
bool setStrayLogAside(const std::filesystem::path& file);

// SQLite's reason for `file` in the words a learner reads: a read-only folder or file, a
// folder in the file's place; SQLite's own words otherwise.
std::string plainStoreError(const std::filesystem::path& file, const SqliteError& error);

}  // namespace lexivo
