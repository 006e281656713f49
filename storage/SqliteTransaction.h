#pragma once
// A transaction rolled back unless committed: a write takes the write lock at once (BEGIN
// IMMEDIATE); a read (BEGIN) holds one snapshot from its first read until it ends.

#include "storage/SqliteDatabase.h"
#include "storage/SqliteError.h"

namespace lexivo {

class SqliteTransaction {
public:
    enum class Kind { Write, Read };
    explicit SqliteTransaction(SqliteDatabase& db, Kind kind = Kind::Write) : db_(db) {
        db_.exec(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    ~SqliteTransaction() {
        if (!db_.inTransaction()) return;
        try {
            db_.exec("ROLLBACK");
        } catch (const SqliteError&) {
            // SQLite rolls back by itself when it cannot.
        }
    }
    void commit() { db_.exec("COMMIT"); }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

private:
    SqliteDatabase& db_;
};

}  // namespace lexivo
