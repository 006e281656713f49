/*
 * Wraps one SQLite connection. Every piece of SQL goes through prepare(), which exec() and the
 * query helpers share, so failures surface as SqliteError from the statement.
 */
#include "storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <string>

#include "storage/SqliteError.h"
#include "storage/StoreThreadCheck.h"

namespace lexivo {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Mode mode) {
    noteStoreCall("open " + file.string());
    // NOMUTEX drops SQLite's lock on the connection, so two threads must not use it at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
        case Mode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
        case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
        case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    }
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the error text: copy that
        // first, then close here, since the destructor does not run when a constructor throws.
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(code, message);
    }
    sqlite3_extended_result_codes(db_, 1);
}

// With close_v2, a statement that outlives this object delays the real close until it is
// finalized.
SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

// Runs only the first statement in the text; anything after its semicolon is ignored.
void SqliteDatabase::exec(std::string_view sql) {
    auto statement = prepare(sql);
    statement.run();
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
    noteStoreCall(sql);
    return SqliteStatement(db_, sql);
}

std::string SqliteDatabase::queryText(std::string_view sql) {
    auto statement = prepare(sql);
    return statement.step() ? statement.columnText(0) : std::string();
}

// No row and NULL both give 0, just like a stored 0.
std::int64_t SqliteDatabase::queryInt64(std::string_view sql) {
    auto statement = prepare(sql);
    return statement.step() ? statement.columnInt64(0) : 0;
}

void SqliteDatabase::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

bool SqliteDatabase::isReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

bool SqliteDatabase::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::int64_t SqliteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDatabase::changes() const { return sqlite3_changes(db_); }

}  // namespace lexivo
