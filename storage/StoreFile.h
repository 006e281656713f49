#pragma once
// One store file: an SQLite database holding the EntityData records. Opening checks that the
// file is a store of ours written under the same model; a missing or empty file becomes a new
// store. The layout, which every store written so far has:
//   - table EntityData (id INTEGER PRIMARY KEY, minTime REAL), one row per record;
//   - table lexivo_metadata (key, value) whose "model" row is kModelRecord;
//   - the SQLite header's application id kApplicationId, user_version 1.
// A save is one transaction, with a rollback journal and synchronous=EXTRA (see the .cpp).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "storage/EntityData.h"
#include "storage/NSError.h"
#include "storage/SqliteDatabase.h"

namespace lexivo {

class StoreFile {
public:
    static constexpr std::int64_t kApplicationId = 0x4C78766F;  // "Lxvo"
    static constexpr int kBusyTimeoutMs = 250;
    // The data model as the store records it: entity -> attribute -> type.
    static constexpr const char* kModelRecord = R"({"EntityData":{"minTime":"double"}})";

    // Pending work of a context, written by commit().
    struct Changes {
        std::map<std::int64_t, double> values;  // new minTime by record identity
        std::set<std::int64_t> deleted;
        std::optional<double> inserted;  // the minTime of a new record
        bool empty() const { return values.empty() && deleted.empty() && !inserted; }
    };

    // Checks that the data model resource (a JSON file) describes what this store lays out.
    static bool checkModel(const std::filesystem::path& file, NSError* error);

    // Opens (or creates) the store at `file`. A write-ahead log beside a file that fails the
    // checks is set aside (logged) and the file tried alone. On failure returns nullptr and
    // fills `error`: NSCocoaErrorDomain 259 for a file that is not a store of ours or is
    // damaged, 134100 for a store written under another model, 256 for a folder, FIFO or
    // device at the path (refused before SQLite opens it), NSSQLiteErrorDomain for anything
    // else (busy, I/O, no permission), where the file itself may be fine. Opening follows
    // StoreOpening's protocol (a log that cannot be the file's is set aside first).
    static std::unique_ptr<StoreFile> open(const std::filesystem::path& file, NSError* error);

    // True for the open errors that mean the file can never be opened as it is.
    static bool isUnreadableStoreError(const NSError& error);

    // All records in a stable order (by identity), as the file holds them. Nothing on failure.
    std::optional<std::vector<EntityData>> fetch(NSError* error);

    // Takes the write lock (BEGIN IMMEDIATE, waiting up to kBusyTimeoutMs for another program
    // to finish its save) and holds it until commit() or endWriting(): what is read in between
    // stays as it is until the changes made from it are written.
    bool beginWriting(NSError* error);
    // Gives the write lock back without writing anything.
    void endWriting();
    // Writes the changes in one transaction; on failure nothing is written, the lock is given
    // back and `error` is filled.
    bool commit(const Changes& changes, NSError* error);

private:
    explicit StoreFile(const std::filesystem::path& file);
    static std::unique_ptr<StoreFile> openChecked(const std::filesystem::path& file, NSError* error);
    void createSchemaIfEmpty();
    void checkIsOurs();

    std::filesystem::path file_;
    std::unique_ptr<SqliteDatabase> db_;
};

}  // namespace lexivo
