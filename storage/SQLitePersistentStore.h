#pragma once
// One store file: an SQLite database laid out for a data model. Opening checks that the file
// is a store of ours written under the same model; a missing or empty file becomes a new store.
//
// Layout: one table per entity (column "id" is the record identity, one REAL column per
// attribute) and a table "lexivo_metadata" holding the model's fingerprint; the SQLite header's
// application id marks the file as ours. Writes go through one transaction per save, with a
// rollback journal and synchronous=EXTRA (see the .cpp).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/NSEntityDescription.h"
#include "storage/NSError.h"
#include "storage/NSManagedObjectModel.h"
#include "storage/SqliteDatabase.h"

namespace lexivo {

class SQLitePersistentStore {
public:
    static constexpr std::int64_t kApplicationId = 0x4C78766F;  // "Lxvo"
    static constexpr int kBusyTimeoutMs = 250;

    struct Row {
        std::int64_t id;
        std::vector<std::optional<double>> values;  // in the entity's attribute order
    };
    struct Insert {
        std::shared_ptr<const NSEntityDescription> entity;
        std::vector<std::optional<double>> values;
    };
    struct Update {
        std::shared_ptr<const NSEntityDescription> entity;
        std::int64_t id;
        std::vector<std::optional<double>> values;
    };
    struct Delete {
        std::shared_ptr<const NSEntityDescription> entity;
        std::int64_t id;
    };
    struct Changes {
        std::vector<Insert> inserts;
        std::vector<Update> updates;
        std::vector<Delete> deletes;
    };

    // Opens (or creates) the store at `file`. A write-ahead log beside a file that fails the
    // checks is set aside (logged) and the file tried alone. On failure returns nullptr and
    // fills `error`:
    // NSCocoaErrorDomain 259 for a file that is not a store of ours or is damaged, 134100 for a
    // store written under another model, NSSQLiteErrorDomain for anything else (busy, I/O, no
    // permission), where the file itself may be fine.
    static std::unique_ptr<SQLitePersistentStore> open(const std::filesystem::path& file,
                                                       std::shared_ptr<const NSManagedObjectModel> model,
                                                       NSError* error);

    // True for the open errors that mean the file can never be opened as it is.
    static bool isUnreadableStoreError(const NSError& error);

    // Moves a store file that cannot be opened to a new name beside it (the name plus
    // ".unreadable-<time>"). Returns the new path, or nothing with `error` filled.
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, NSError* error);

    const std::filesystem::path& file() const { return file_; }

    // All records of an entity in a stable order (by identity). Nothing on failure.
    std::optional<std::vector<Row>> fetch(const NSEntityDescription& entity, NSError* error);

    // Takes the write lock (BEGIN IMMEDIATE, waiting up to kBusyTimeoutMs for another program
    // to finish its save) and holds it until commit() or endWriting(): what is read in between
    // stays as it is until the changes made from it are written. False with `error` when the
    // lock cannot be had.
    bool beginWriting(NSError* error);
    // Gives the write lock back without writing anything.
    void endWriting();

    // Writes every change in one transaction (the one beginWriting() opened, or a new one).
    // Returns the identities given to the inserts, in order; on failure nothing is written,
    // the lock is given back and `error` is filled.
    std::optional<std::vector<std::int64_t>> commit(const Changes& changes, NSError* error);

private:
    SQLitePersistentStore(std::filesystem::path file, std::shared_ptr<const NSManagedObjectModel> model);

    bool openChecked(NSError* error);
    void openFile();
    void createSchemaIfEmpty();
    void createSchema();
    void checkIsOurs();
    void useRollbackJournal();

    void insert(const Insert& change, std::vector<std::int64_t>& ids);
    void update(const Update& change);
    void remove(const Delete& change);

    std::filesystem::path file_;
    std::shared_ptr<const NSManagedObjectModel> model_;
    std::unique_ptr<SqliteDatabase> db_;
};

}  // namespace lexivo
