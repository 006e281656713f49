#include "storage/SqliteStatement.h"

#include <sqlite3.h>

#include "storage/SqliteError.h"

#include <system_error>

namespace lexivo {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : db_(other.db_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

void SqliteStatement::bind(int index, std::optional<double> value) {
    check(value ? sqlite3_bind_double(statement_, index, *value) : sqlite3_bind_null(statement_, index));
}

void SqliteStatement::bind(int index, std::int64_t value) { check(sqlite3_bind_int64(statement_, index, value)); }

void SqliteStatement::bind(int index, std::string_view value) {
    check(sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    check(rc);
    return false;
}

void SqliteStatement::run() {
    while (step()) {}
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

double SqliteStatement::columnDouble(int column) const { return sqlite3_column_double(statement_, column); }

std::int64_t SqliteStatement::columnInt64(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteStatement::columnText(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

void SqliteStatement::check(int rc) const {
    if (rc == SQLITE_OK) return;
    // sqlite3_errmsg describes the last failure on the connection; fall back to the generic
    // text of the code when the connection has a different story.
    const int extended = sqlite3_extended_errcode(db_);
    const bool same = (extended & 0xff) == (rc & 0xff);
    std::string message = same ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // SQLite's "disk I/O error" or "unable to open database file" says what failed, the
    // system's error says why (a full disk, a file too large, a folder that is read-only).
    if (const int errnum = sqlite3_system_errno(db_); same && errnum != 0)
        message += " (" + std::system_category().message(errnum) + ")";
    throw SqliteError(same ? extended : rc, message);
}

}  // namespace lexivo
