#pragma once
// An open SQLite connection, closed when it goes out of scope. Failures throw SqliteError.

#include <filesystem>
#include <string_view>

#include "storage/SqliteStatement.h"

struct sqlite3;

namespace lexivo {

class SqliteDatabase {
public:
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly };

    SqliteDatabase(const std::filesystem::path& file, Mode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs SQL that takes no values (pragmas, schema, transaction control).
    void exec(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);

    // The first column of the first row of a statement that takes no values.
    std::string queryText(std::string_view sql);
    std::int64_t queryInt64(std::string_view sql);

    void setBusyTimeout(int milliseconds);
    bool isReadOnly() const;
    bool inTransaction() const;
    std::int64_t lastInsertRowId() const;
    // Rows the last INSERT, UPDATE or DELETE changed.
    int changes() const;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace lexivo
