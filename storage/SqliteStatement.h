#pragma once
// One prepared SQLite statement, finalized when it goes out of scope. Values are always bound,
// never pasted into the SQL text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lexivo {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in SQLite. A double has its own overload so that it
    // is never taken for the integer one.
    void bind(int index, double value) { bind(index, std::optional<double>(value)); }
    void bind(int index, std::optional<double> value);
    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view value);

    // Advances to the next row: true while there is one, false when the statement is done.
    bool step();
    // Runs a statement that returns no rows (or whose rows are not needed).
    void run();
    void reset();

    bool isNull(int column) const;
    double columnDouble(int column) const;
    std::int64_t columnInt64(int column) const;
    std::string columnText(int column) const;

private:
    void check(int rc) const;

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace lexivo
