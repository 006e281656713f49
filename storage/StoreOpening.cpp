#include "storage/StoreOpening.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// Why the log beside `file` cannot be its own, or nothing when it may be. A database in WAL mode
// is never empty on disk (switching to WAL writes its first page). Only the names are looked
// at: opening the database file here and closing it again would drop the locks that this
// process's own connections hold on it (POSIX locks belong to the process, not to the
// descriptor), and another copy could then take a log still in use for a finished one.
std::optional<std::string> strayLogReason(const std::filesystem::path& file) {
    std::error_code ec;
    const auto walStatus = std::filesystem::symlink_status(walOf(file), ec);
    if (!std::filesystem::exists(walStatus)) return std::nullopt;
    const auto fileStatus = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(fileStatus)) return "there is no database beside it";
    if (!std::filesystem::is_regular_file(fileStatus)) return std::nullopt;  // refused on its own
    if (std::filesystem::file_size(file, ec) == 0 && !ec) return "the database beside it is empty";
    return std::nullopt;
}

void setAside(const std::filesystem::path& file, const std::string& why) {
    const auto wal = walOf(file);
    const auto kept = moveFileAside(wal, "stray");
    if (!kept) {
        diag::systemLog("Could not set aside the write-ahead log " + wal.string() + ": " + kept.error().message);
        return;
    }
    std::error_code ec;
    std::filesystem::remove(file.string() + "-shm", ec);  // the log's index, rebuilt when needed
    diag::systemLog("Set aside the write-ahead log " + wal.string() + " as " + kept->string() + ": " + why + ".");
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
