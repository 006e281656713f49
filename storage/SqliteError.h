#pragma once
// Thrown by the SQLite wrapper: SQLite's extended result code and its message.

#include <stdexcept>
#include <string>

namespace lexivo {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }
    int primaryCode() const { return code_ & 0xff; }

private:
    int code_;
};

}  // namespace lexivo
