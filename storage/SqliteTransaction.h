#pragma once
// A write transaction (BEGIN IMMEDIATE) rolled back unless committed.

#include "storage/SqliteDatabase.h"
#include "storage/SqliteError.h"

namespace lexivo {

class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }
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
