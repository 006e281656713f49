#include "storage/StoreOpening.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

#include "storage/FileAside.h"
#include "storage/SqliteError.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

std::filesystem::path walOf(const std::filesystem::path& file) { return file.string() + "-wal"; }

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The first `size` bytes of a regular file, read without waiting; fewer when it is shorter.
std::string headOf(const std::filesystem::path& file, std::size_t size) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string bytes(size, '\0');
    struct stat status {};
    ssize_t got = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) got = ::pread(fd, bytes.data(), size, 0);
    ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The page size a database header gives (65536 is written as 1); 0 when it is no header.
std::uint32_t databasePageSize(const std::string& header) {
    if (header.size() < 100 || header.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return 0;
    const std::uint32_t size = bigEndian(header, 16, 2);
    return size == 1 ? 65536 : size;
}

// Why the log beside `file` cannot be its own, or nothing when it may be. A database in WAL mode
// is never empty on disk (switching to WAL writes its first page), and its log is written in
// its own page size.
std::optional<std::string> strayLogReason(const std::filesystem::path& file) {
    std::error_code ec;
    const auto walStatus = std::filesystem::symlink_status(walOf(file), ec);
    if (!std::filesystem::exists(walStatus)) return std::nullopt;
    const auto fileStatus = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(fileStatus)) return "there is no database beside it";
    if (!std::filesystem::is_regular_file(fileStatus)) return std::nullopt;  // refused on its own
    if (std::filesystem::file_size(file, ec) == 0 && !ec) return "the database beside it is empty";
    if (!std::filesystem::is_regular_file(walStatus)) return "it is not a file";
    const std::string log = headOf(walOf(file), 32);
    if (log.size() < 32) return std::nullopt;  // SQLite reads a short log as an empty one
    const std::uint32_t magic = bigEndian(log, 0, 4);
    if (magic != 0x377f0682 && magic != 0x377f0683) return std::nullopt;  // likewise a log without its mark
    const std::uint32_t databaseSize = databasePageSize(headOf(file, 100));
    if (databaseSize != 0 && bigEndian(log, 8, 4) != databaseSize) return "its page size is not the database's";
    return std::nullopt;
}

void setAside(const std::filesystem::path& file, const std::string& why) {
    const auto wal = walOf(file);
    std::error_code ec;
    const auto kept = moveFileAside(wal, "stray", ec);
    if (ec) {
        diag::systemLog("Could not set aside the write-ahead log " + wal.string() + ": " + ec.message());
        return;
    }
    std::filesystem::remove(file.string() + "-shm", ec);  // the log's index, rebuilt when needed
    diag::systemLog("Set aside the write-ahead log " + wal.string() + " as " + kept.string() + ": " + why + ".");
}

bool writable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

}  // namespace

std::optional<std::string> storePathProblem(const std::filesystem::path& file) {
    for (const auto& path : {file, walOf(file)}) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) continue;  // nothing there (yet), or SQLite says why
        if (S_ISREG(status.st_mode)) continue;
        if (S_ISDIR(status.st_mode)) return path.string() + " is a folder, not a file";
        return path.string() + " is " + kindOf(status.st_mode) + ", not a file";
    }
    return std::nullopt;
}

std::unique_ptr<SqliteDatabase> openStoreDatabase(const std::filesystem::path& file, const StoreOpenRules& rules) {
    if (auto problem = storePathProblem(file)) throw NotAStoreFile(*problem);
    if (rules.mode != SqliteDatabase::Mode::ReadOnly)
        if (auto why = strayLogReason(file)) setAside(file, "it does not belong to the store (" + *why + ")");
    auto db = std::make_unique<SqliteDatabase>(file, rules.mode);
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db->setBusyTimeout(rules.busyTimeoutMs);
    db->exec(std::string("PRAGMA synchronous=") + rules.synchronous);
    return db;
}

void adoptStoreDatabase(SqliteDatabase& db, const char* journalMode, int busyTimeoutMs) {
    // Switching the journal reads the header, then takes the write lock. Two copies switching at
    // once each hold the read and SQLite gives one of them "locked" at once, without its busy
    // wait (waiting could never end): that one tries again, by which time the mode is set.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    while (!db.isReadOnly()) {
        try {
            db.exec(std::string("PRAGMA journal_mode=") + journalMode);
            break;
        } catch (const SqliteError& e) {
            if (e.primaryCode() != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

bool setStrayLogAside(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(walOf(file), ec))) return false;
    setAside(file, "it does not belong to the store");
    return !std::filesystem::exists(std::filesystem::symlink_status(walOf(file), ec));
}

std::string plainStoreError(const std::filesystem::path& file, const SqliteError& error) {
    switch (error.primaryCode()) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_IOERR: break;
        default: return error.what();
    }
    if (auto problem = storePathProblem(file)) return *problem;
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!writable(folder) && (errno == EROFS || errno == EACCES || errno == EPERM))
        return "the data folder " + folder.string() + " is read-only";
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !writable(file) && (errno == EROFS || errno == EACCES || errno == EPERM))
        return file.string() + " is read-only";
    return error.what();
}

}  // namespace lexivo
