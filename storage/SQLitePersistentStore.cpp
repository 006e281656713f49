#include "storage/SQLitePersistentStore.h"

#include <sqlite3.h>

#include <stdexcept>
#include <system_error>

#include "storage/FileAside.h"
#include "storage/SqliteError.h"

namespace lexivo {
namespace {

const char* const kMetadataTable = "lexivo_metadata";

// Why an existing file is refused: it is not a store of ours, it is damaged, or it was
// written under another model.
class UnreadableStore : public std::runtime_error {
public:
    UnreadableStore(std::int64_t errorCode, const std::string& reason) : std::runtime_error(reason), code(errorCode) {}
    std::int64_t code;
};

std::string quoted(const std::string& identifier) { return "\"" + identifier + "\""; }

NSError sqliteError(const SqliteError& e, const std::filesystem::path& file) {
    return NSError::make(NSSQLiteErrorDomain, e.code(), e.what(), {{NSFilePathErrorKey, file.string()}});
}

NSError wrapped(std::int64_t code, const std::string& description, const SqliteError& e,
                const std::filesystem::path& file) {
    return NSError::make(NSCocoaErrorDomain, code, description,
                         {{NSFilePathErrorKey, file.string()},
                          {NSUnderlyingErrorKey, std::make_shared<const NSError>(sqliteError(e, file))}});
}

bool isDamagedFileCode(int primary) { return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT; }

}  // namespace

SQLitePersistentStore::SQLitePersistentStore(std::filesystem::path file,
                                             std::shared_ptr<const NSManagedObjectModel> model)
    : file_(std::move(file)), model_(std::move(model)) {}

std::unique_ptr<SQLitePersistentStore> SQLitePersistentStore::open(
    const std::filesystem::path& file, std::shared_ptr<const NSManagedObjectModel> model, NSError* error) {
    std::unique_ptr<SQLitePersistentStore> store(new SQLitePersistentStore(file, std::move(model)));
    try {
        store->openFile();
        store->createSchemaIfEmpty();
        store->checkIsOurs();
        store->useRollbackJournal();
        return store;
    } catch (const UnreadableStore& e) {
        if (error)
            *error = NSError::make(NSCocoaErrorDomain, e.code, e.what(), {{NSFilePathErrorKey, file.string()}});
    } catch (const SqliteError& e) {
        if (error)
            *error = isDamagedFileCode(e.primaryCode())
                         ? wrapped(NSFileReadCorruptFileError, "The file is not a readable store.", e, file)
                         : sqliteError(e, file);
    }
    return nullptr;
}

bool SQLitePersistentStore::isUnreadableStoreError(const NSError& error) {
    return error.domain() == NSCocoaErrorDomain &&
           (error.code() == NSFileReadCorruptFileError ||
            error.code() == NSPersistentStoreIncompatibleVersionHashError);
}

void SQLitePersistentStore::openFile() {
    db_ = std::make_unique<SqliteDatabase>(file_, SqliteDatabase::Mode::ReadWriteCreate);
    db_->setBusyTimeout(kBusyTimeoutMs);
    // EXTRA syncs the journal, the file and, after the journal is deleted, the directory: a
    // save that returned survives a power cut too. Saves are rare (one per finished game), so
    // the extra sync costs nothing the learner notices.
    db_->exec("PRAGMA synchronous=EXTRA");
}

// Only once the file is known to be ours: changing the journal mode writes to the file.
void SQLitePersistentStore::useRollbackJournal() {
    // A rollback journal keeps the store one self-contained file between saves (easy to copy,
    // to move aside, to read with any SQLite tool), and a save is one atomic commit.
    db_->exec("PRAGMA journal_mode=DELETE");
}

// A file that SQLite reads as an empty database (absent before, zero bytes, or a creation that
// was cut short and rolled back) becomes a new store. The check is repeated under the write
// lock so that two programs starting at once do not both lay out the schema.
void SQLitePersistentStore::createSchemaIfEmpty() {
    auto isEmpty = [this] {
        return db_->queryInt64("PRAGMA application_id") == 0 &&
               db_->queryInt64("SELECT count(*) FROM sqlite_master") == 0;
    };
    if (!isEmpty()) return;
    db_->exec("BEGIN IMMEDIATE");
    try {
        if (isEmpty()) createSchema();
        db_->exec("COMMIT");
    } catch (...) {
        if (db_->inTransaction()) db_->exec("ROLLBACK");
        throw;
    }
}

void SQLitePersistentStore::createSchema() {
    db_->exec("PRAGMA application_id=" + std::to_string(kApplicationId));
    db_->exec("PRAGMA user_version=1");
    db_->exec(std::string("CREATE TABLE ") + kMetadataTable + " (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    auto statement = db_->prepare(std::string("INSERT INTO ") + kMetadataTable + " (key, value) VALUES (?, ?)");
    statement.bind(1, std::string_view("model"));
    statement.bind(2, std::string_view(model_->fingerprint()));
    statement.run();
    for (const auto& entity : model_->entities()) {
        std::string sql = "CREATE TABLE " + quoted(entity->name) + " (id INTEGER PRIMARY KEY";
        for (const auto& attribute : entity->attributes) sql += ", " + quoted(attribute) + " REAL";
        db_->exec(sql + ")");
    }
}

void SQLitePersistentStore::checkIsOurs() {
    if (db_->queryInt64("PRAGMA application_id") != kApplicationId)
        throw UnreadableStore(NSFileReadCorruptFileError, "The file is not a Lexivo store.");
    if (db_->queryText("PRAGMA quick_check") != "ok")
        throw UnreadableStore(NSFileReadCorruptFileError, "The store file is damaged.");
    if (db_->queryInt64(std::string("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='") +
                        kMetadataTable + "'") == 0)
        throw UnreadableStore(NSFileReadCorruptFileError, "The store file has no model record.");
    auto statement = db_->prepare(std::string("SELECT value FROM ") + kMetadataTable + " WHERE key = ?");
    statement.bind(1, std::string_view("model"));
    if (!statement.step() || statement.columnText(0) != model_->fingerprint())
        throw UnreadableStore(NSPersistentStoreIncompatibleVersionHashError,
                              "The model used to open the store is incompatible with the one used to create the store.");
}

std::optional<std::filesystem::path> SQLitePersistentStore::moveAside(const std::filesystem::path& file,
                                                                      NSError* error) {
    // SQLite has already dealt with any journal or log of the file while trying to open it
    // (rolled back, checkpointed or discarded), so the file is all there is to keep.
    std::error_code ec;
    const auto target = moveFileAside(file, "unreadable", ec);
    if (ec) {
        if (error)
            *error = NSError::make(NSCocoaErrorDomain, NSCoreDataError,
                                   "The unreadable store could not be moved aside: " + ec.message(),
                                   {{NSFilePathErrorKey, file.string()}});
        return std::nullopt;
    }
    return target;
}

std::optional<std::vector<SQLitePersistentStore::Row>> SQLitePersistentStore::fetch(
    const NSEntityDescription& entity, NSError* error) {
    try {
        std::string sql = "SELECT id";
        for (const auto& attribute : entity.attributes) sql += ", " + quoted(attribute);
        auto statement = db_->prepare(sql + " FROM " + quoted(entity.name) + " ORDER BY id");
        std::vector<Row> rows;
        while (statement.step()) {
            Row row{statement.columnInt64(0), {}};
            for (std::size_t i = 0; i < entity.attributes.size(); ++i) {
                const int column = static_cast<int>(i) + 1;
                row.values.push_back(statement.isNull(column) ? std::nullopt
                                                              : std::optional(statement.columnDouble(column)));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    } catch (const SqliteError& e) {
        if (error) *error = wrapped(NSCoreDataError, "The records could not be read from the store.", e, file_);
        return std::nullopt;
    }
}

std::optional<std::vector<std::int64_t>> SQLitePersistentStore::commit(const Changes& changes, NSError* error) {
    try {
        db_->exec("BEGIN IMMEDIATE");
        std::vector<std::int64_t> ids;
        for (const auto& change : changes.inserts) insert(change, ids);
        for (const auto& change : changes.updates) update(change);
        for (const auto& change : changes.deletes) remove(change);
        db_->exec("COMMIT");
        return ids;
    } catch (const SqliteError& e) {
        if (db_->inTransaction()) {
            try {
                db_->exec("ROLLBACK");
            } catch (const SqliteError&) {
                // SQLite rolls back by itself when it cannot; the error below is what matters.
            }
        }
        if (error) *error = wrapped(NSPersistentStoreSaveError, "The changes could not be saved to the store.", e, file_);
        return std::nullopt;
    }
}

void SQLitePersistentStore::insert(const Insert& change, std::vector<std::int64_t>& ids) {
    const auto& attributes = change.entity->attributes;
    std::string sql = "INSERT INTO " + quoted(change.entity->name);
    if (attributes.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        std::string names, marks;
        for (const auto& attribute : attributes) {
            names += (names.empty() ? "" : ", ") + quoted(attribute);
            marks += marks.empty() ? "?" : ", ?";
        }
        sql += " (" + names + ") VALUES (" + marks + ")";
    }
    auto statement = db_->prepare(sql);
    for (std::size_t i = 0; i < attributes.size(); ++i) statement.bind(static_cast<int>(i) + 1, change.values[i]);
    statement.run();
    ids.push_back(db_->lastInsertRowId());
}

void SQLitePersistentStore::update(const Update& change) {
    const auto& attributes = change.entity->attributes;
    if (attributes.empty()) return;
    std::string sql = "UPDATE " + quoted(change.entity->name) + " SET ";
    for (std::size_t i = 0; i < attributes.size(); ++i) sql += (i ? ", " : "") + quoted(attributes[i]) + " = ?";
    auto statement = db_->prepare(sql + " WHERE id = ?");
    for (std::size_t i = 0; i < attributes.size(); ++i) statement.bind(static_cast<int>(i) + 1, change.values[i]);
    statement.bind(static_cast<int>(attributes.size()) + 1, change.id);
    statement.run();
}

void SQLitePersistentStore::remove(const Delete& change) {
    auto statement = db_->prepare("DELETE FROM " + quoted(change.entity->name) + " WHERE id = ?");
    statement.bind(1, change.id);
    statement.run();
}

}  // namespace lexivo
