#pragma once
// Shared pieces of the storage tests: a temporary data directory, launches of the program's
// store against it, and direct reads and writes of the store file with plain SQL.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/AppStores.h"
#include "storage/DataPaths.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"

namespace lexivo::storetest {

// The progress store at `file`, opened as the program opens it; a failure is added to the test
// with its reason and gives nothing.
inline std::unique_ptr<ProgressStore> openProgressStore(const std::filesystem::path& file,
                                                        const ProgressStore::OpenOptions& options = {}) {
    auto store = ProgressStore::open(file, options);
    if (store) return std::move(*store);
    ADD_FAILURE() << store.error().message;
    return nullptr;
}

// A directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-storage-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Takes a store back to the layout before its sync columns and tables (version 4), as an older
// program left it; the caller lowers the version further for older layouts.
inline void backToLayoutBeforeSync(SqliteDatabase& db) {
    // What converging machines added, then the ids and the index by word.
    for (const char* index : {"events_not_logged", "events_by_uid", "events_by_word"})
        db.exec(std::string("DROP INDEX ") + index);
    for (const char* column : {"uid", "device", "logged"}) db.exec(std::string("ALTER TABLE events DROP COLUMN ") + column);
    for (const char* table : {"device", "star_marks", "sync_peers", "own_words", "undos", "sync_waiting"})
        db.exec(std::string("DROP TABLE ") + table);
    db.exec("PRAGMA user_version=4");
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A progress store of a few thousand graded events whose header and layout read as they should
// but with a page near its end overwritten: only a whole check of the file finds it.
// Returns the file's size.
inline std::uintmax_t writeStoreWithADamagedPage(const std::filesystem::path& file, WallTime from) {
    {
        auto store = openProgressStore(file);
        if (!store) return 0;
        std::vector<StudyEvent> events;
        for (int i = 0; i < 4000; ++i)
            events.push_back(
                {"word" + std::to_string(i % 700), from + std::chrono::seconds(i), StudySource::Review, Grade::Good});
        EXPECT_TRUE(store->recordAll(events));
    }  // closed: the log is in the file
    const auto size = std::filesystem::file_size(file);
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(static_cast<std::streamoff>((size / 4096 - 3) * 4096));
    const std::string garbage(4096, '\xa5');
    bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    return size;
}

// One run of the program's store: a fresh delegate over the data directory, made the one the
// best-time operations use.
class Launch {
public:
    explicit Launch(const std::filesystem::path& dataDir)
        : delegate_(std::make_unique<AppStores>(DataPaths::underDataDirectory(dataDir))),
          current_(std::make_unique<AppStores::ScopedCurrent>(*delegate_)) {}
    AppStores& delegate() { return *delegate_; }

private:
    std::unique_ptr<AppStores> delegate_;
    std::unique_ptr<AppStores::ScopedCurrent> current_;
};

class StoreTest : public ::testing::Test {
protected:
    std::filesystem::path documents() const { return DataPaths::underDataDirectory(dir_.path()).documentsDirectory; }
    std::filesystem::path storeFile() const { return documents() / AppStores::kStoreFileName; }
    std::unique_ptr<Launch> launch() const { return std::make_unique<Launch>(dir_.path()); }

    // The minTime column of every record in the file, in store order, read with plain SQL.
    std::vector<std::optional<double>> storedTimes() const {
        SqliteDatabase db(storeFile(), SqliteDatabase::Mode::ReadOnly);
        auto rows = db.prepare("SELECT minTime FROM EntityData ORDER BY id");
        std::vector<std::optional<double>> times;
        while (rows.step()) times.push_back(rows.isNull(0) ? std::nullopt : std::optional(rows.columnDouble(0)));
        return times;
    }

    // Makes the store file hold exactly these records (an empty optional is a NULL minTime).
    void seedStore(const std::vector<std::optional<double>>& times) const {
        {
            Launch first(dir_.path());
            first.delegate().managedObjectContext();  // creates the file and its tables
        }
        SqliteDatabase db(storeFile(), SqliteDatabase::Mode::ReadWrite);
        db.exec("DELETE FROM EntityData");
        auto insert = db.prepare("INSERT INTO EntityData (minTime) VALUES (?)");
        for (const auto& time : times) {
            insert.bind(1, time);
            insert.run();
            insert.reset();
        }
    }

    // The files beside the store whose names start with `prefix`.
    std::vector<std::filesystem::path> siblingsStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(documents()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    TempDir dir_;
};

// Lines of a capture that start with `prefix`.
template <class Lines>
std::vector<std::string> linesStartingWith(const Lines& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

}  // namespace lexivo::storetest
