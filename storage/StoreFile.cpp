#include "storage/StoreFile.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <system_error>

#include "storage/SqliteError.h"
#include "storage/StoreOpening.h"
#include "support/BoundedFile.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

// The data model describes one entity; a file far larger is not one.
constexpr std::size_t kModelFileLimit = std::size_t{1024} * 1024;

// Why an existing file is refused: it is not a store of ours, it is damaged, or it was
// written under another model.
struct UnreadableStore : std::runtime_error {
    UnreadableStore(std::int64_t errorCode, const std::string& reason) : std::runtime_error(reason), code(errorCode) {}
    std::int64_t code;
};

NSError sqliteError(const SqliteError& e, const std::filesystem::path& file) {
    return NSError::make(NSSQLiteErrorDomain, e.code(), plainStoreError(file, e),
                         {{NSFilePathErrorKey, file.string()}});
}

NSError wrapped(std::int64_t code, const std::string& description, const SqliteError& e,
                const std::filesystem::path& file) {
    return NSError::make(
        NSCocoaErrorDomain, code, description,
        {{NSFilePathErrorKey, file.string()}, {NSUnderlyingErrorKey, sqliteError(e, file).description()}});
}

// The model file's entities and attributes in the form the store records (names and types,
// sorted, so that order and comments in the file do not matter).
std::string modelRecordOf(const nlohmann::json& model) {
    nlohmann::json record = nlohmann::json::object();
    for (const auto& entity : model.at("entities")) {
        auto& fields = record[entity.at("name").get<std::string>()] = nlohmann::json::object();
        for (const auto& attribute : entity.value("attributes", nlohmann::json::array()))
            fields[attribute.at("name").get<std::string>()] = attribute.at("type");
    }
    return record.dump();
}

}  // namespace

bool StoreFile::checkModel(const std::filesystem::path& file, NSError* error) {
    std::string reason;
    try {
        // Read without waiting: a FIFO or a device in the model's place is refused at once.
        const auto read = readBoundedFile(file, kModelFileLimit);
        if (!read.ok()) throw std::runtime_error("the file " + read.problem);
        if (modelRecordOf(nlohmann::json::parse(read.text)) == kModelRecord) return true;
        reason = "it describes another model than " + std::string(kModelRecord);
    } catch (const std::exception& e) {  // unreadable, not JSON, or not laid out as a model
        reason = e.what();
    }
    if (error)
        *error = NSError::make(NSCocoaErrorDomain, NSFileReadCorruptFileError,
                               "The data model could not be read: " + reason, {{NSFilePathErrorKey, file.string()}});
    return false;
}

// EXTRA syncs the journal, the file and, after the journal is deleted, the directory: a save
// that returned survives a power cut too. Saves are rare (one per finished game).
StoreFile::StoreFile(const std::filesystem::path& file)
    : file_(file), db_(openStoreDatabase(file, {SqliteDatabase::Mode::ReadWriteCreate, kBusyTimeoutMs, "EXTRA"})) {}

std::unique_ptr<StoreFile> StoreFile::open(const std::filesystem::path& file, NSError* error) {
    NSError failure;
    if (auto store = openChecked(file, &failure)) return store;
    // Before the store is given up, the file alone gets a second chance without a stray log
    // (the failed connection is closed by now, without merging the log into the file).
    if (isUnreadableStoreError(failure) && setStrayLogAside(file))
        if (auto store = openChecked(file, &failure)) return store;
    if (error) *error = failure;
    return nullptr;
}

std::unique_ptr<StoreFile> StoreFile::openChecked(const std::filesystem::path& file, NSError* error) {
    try {
        std::unique_ptr<StoreFile> store(new StoreFile(file));
        store->createSchemaIfEmpty();
        store->checkIsOurs();
        // Only now that the file is known to be ours, as this writes to it. A rollback journal
        // keeps the store one self-contained file between saves (easy to copy, to move aside,
        // to read with any SQLite tool), and a save is one atomic commit.
        adoptStoreDatabase(*store->db_, "DELETE", kBusyTimeoutMs);
        return store;
    } catch (const NotAStoreFile& e) {  // never moved aside: it is not ours to move
        *error =
            NSError::make(NSCocoaErrorDomain, NSFileReadUnknownError, e.what(), {{NSFilePathErrorKey, file.string()}});
    } catch (const UnreadableStore& e) {
        *error = NSError::make(NSCocoaErrorDomain, e.code, e.what(), {{NSFilePathErrorKey, file.string()}});
    } catch (const SqliteError& e) {
        const int primary = e.primaryCode();
        *error = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT
                     ? wrapped(NSFileReadCorruptFileError, "The file is not a readable store.", e, file)
                     : sqliteError(e, file);
    }
    return nullptr;
}

bool StoreFile::isUnreadableStoreError(const NSError& error) {
    return error.domain == NSCocoaErrorDomain &&
           (error.code == NSFileReadCorruptFileError || error.code == NSPersistentStoreIncompatibleVersionHashError);
}

// A file that SQLite reads as an empty database (absent before, zero bytes, or a creation that
// was cut short and rolled back) becomes a new store. The check is repeated under the write
// lock so that two programs starting at once do not both lay out the schema.
void StoreFile::createSchemaIfEmpty() {
    auto isEmpty = [this] {
        return db_->queryInt64("PRAGMA application_id") == 0 &&
               db_->queryInt64("SELECT count(*) FROM sqlite_master") == 0;
    };
    if (!isEmpty()) return;
    db_->exec("BEGIN IMMEDIATE");
    try {
        if (isEmpty()) {
            db_->exec("PRAGMA application_id=" + std::to_string(kApplicationId));
            db_->exec("PRAGMA user_version=1");
            db_->exec("CREATE TABLE lexivo_metadata (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
            auto insert = db_->prepare("INSERT INTO lexivo_metadata (key, value) VALUES ('model', ?)");
            insert.bind(1, std::string_view(kModelRecord));
            insert.run();
            db_->exec("CREATE TABLE \"EntityData\" (id INTEGER PRIMARY KEY, \"minTime\" REAL)");
        }
        db_->exec("COMMIT");
    } catch (...) {
        if (db_->inTransaction()) db_->exec("ROLLBACK");
        throw;
    }
}

void StoreFile::checkIsOurs() {
    if (db_->queryInt64("PRAGMA application_id") != kApplicationId)
        throw UnreadableStore(NSFileReadCorruptFileError, "The file is not a Lexivo store.");
    if (db_->queryText("PRAGMA quick_check") != "ok")
        throw UnreadableStore(NSFileReadCorruptFileError, "The store file is damaged.");
    if (db_->queryInt64("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='lexivo_metadata'") == 0)
        throw UnreadableStore(NSFileReadCorruptFileError, "The store file has no model record.");
    if (db_->queryText("SELECT value FROM lexivo_metadata WHERE key = 'model'") != kModelRecord)
        throw UnreadableStore(
            NSPersistentStoreIncompatibleVersionHashError,
            "The model used to open the store is incompatible with the one used to create the store.");
}

std::optional<std::vector<EntityData>> StoreFile::fetch(NSError* error) {
    try {
        auto rows = db_->prepare("SELECT id, \"minTime\" FROM \"EntityData\" ORDER BY id");
        std::vector<EntityData> records;
        while (rows.step())
            records.push_back(
                {rows.columnInt64(0), rows.isNull(1) ? std::nullopt : std::optional(rows.columnDouble(1))});
        return records;
    } catch (const SqliteError& e) {
        if (error) *error = wrapped(NSCoreDataError, "The records could not be read from the store.", e, file_);
        return std::nullopt;
    }
}

bool StoreFile::beginWriting(NSError* error) {
    try {
        if (!db_->inTransaction()) db_->exec("BEGIN IMMEDIATE");
        return true;
    } catch (const SqliteError& e) {
        if (error) *error = wrapped(NSPersistentStoreSaveError, "The store could not be locked for writing.", e, file_);
        return false;
    }
}

void StoreFile::endWriting() {
    try {
        if (db_->inTransaction()) db_->exec("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite ends a transaction it cannot roll back by itself.
    }
}

bool StoreFile::commit(const Changes& changes, NSError* error) {
    try {
        if (!db_->inTransaction()) db_->exec("BEGIN IMMEDIATE");
        if (changes.inserted) {
            auto insert = db_->prepare("INSERT INTO \"EntityData\" (\"minTime\") VALUES (?)");
            insert.bind(1, *changes.inserted);
            insert.run();
        }
        for (const auto& [id, value] : changes.values) {
            auto update = db_->prepare("UPDATE \"EntityData\" SET \"minTime\" = ? WHERE id = ?");
            update.bind(1, value);
            update.bind(2, id);
            update.run();
        }
        for (const auto id : changes.deleted) {
            auto remove = db_->prepare("DELETE FROM \"EntityData\" WHERE id = ?");
            remove.bind(1, id);
            remove.run();
        }
        db_->exec("COMMIT");
        return true;
    } catch (const SqliteError& e) {
        endWriting();
        if (error)
            *error = wrapped(NSPersistentStoreSaveError, "The changes could not be saved to the store.", e, file_);
        return false;
    }
}

}  // namespace lexivo
