// The progress store: its schema laid out from an empty file, what a record writes, files it
// cannot use set aside, two programs recording at once, and kills in the middle of a record.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using storetest::readBytes;
using storetest::TempDir;
using storetest::writeBytes;

// Tests ProgressStore against real SQLite files in a temporary folder. A test first puts the file
// into some state (missing, empty, old, foreign, damaged, half laid out), then opens it and
// compares what the store returns with what a separate raw SQLite connection or the file's bytes
// show. Where several programs matter, forked children open their own stores and tell the parent
// the outcome through their exit status. Tests share no files, since the folder belongs to the
// fixture; within one test the order counts, because a store must be closed before its file is
// edited or reopened to see what really reached the disk.
const WallTime kNoon = wallTimeFromUnix(1797249600);  // 2026-12-14 12:00 UTC

// Runs `body` in a forked child; the child exits 0 when it returns true.
pid_t forkChild(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    // `_exit` skips static destructors and exit handlers, and the parent's stack frames are not
    // unwound, so the child does not delete the fixture's folder or run the rest of the test.
    // Gtest failures raised in a child would not reach the parent either: the exit status is the
    // answer.
    if (pid == 0) ::_exit(body() ? 0 : 1);
    return pid;
}

class ProgressStoreTest : public testing::Test {
protected:
    std::filesystem::path file() const { return dir_.path() / ProgressStore::kFileName; }
    std::unique_ptr<ProgressStore> open() { return storetest::openProgressStore(file()); }
    // Matches the prefix given to a whole store that was moved away. A stray log has another
    // prefix ("progress.sqlite-wal.stray-") and is not listed here.
    std::vector<std::filesystem::path> keptAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            if (entry.path().filename().string().starts_with("progress.sqlite.unreadable-"))
                found.push_back(entry.path());
        return found;
    }
    // Reads through a connection of its own, so it sees what was committed to the file and not
    // what an open store may hold in memory.
    std::int64_t count(const std::string& sql) {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadOnly);
        return db.queryInt64(sql);
    }

    TempDir dir_;
    // Collects the system log lines during a test, so that the message about a moved store can be
    // checked.
    diag::ScopedCapture log_;
};

TEST_F(ProgressStoreTest, AMissingOrEmptyFileIsLaidOutAtTheCurrentVersionInWalMode) {
    for (const bool zeroBytes : {false, true}) {
        // On the second pass this removes the store the first pass made; on the first there is
        // nothing to remove, which is no error.
        std::filesystem::remove(file());
        if (zeroBytes) writeBytes(file(), "");
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->schemaVersion(), ProgressStore::kSchemaVersion);
        // Closed first, so the values below come from the file. WAL mode is recorded in the
        // database header, which is why a fresh connection can report it.
        store.reset();
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadOnly);
        EXPECT_EQ(db.queryInt64("PRAGMA application_id"), ProgressStore::kApplicationId);
        EXPECT_EQ(db.queryText("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(db.queryInt64("SELECT count(*) FROM sqlite_master WHERE name IN ('words', 'events')"), 2);
    }
    EXPECT_TRUE(keptAside().empty());
}

// Builds the old layout by hand with raw SQL, so the migrations run on a file that lacks the later
// column and tables: opening has to add them without losing the event.
TEST_F(ProgressStoreTest, AFileOfTheFirstVersionIsBroughtUpToDateWithItsEventsKept) {
    {
        // Version 1 as the first release laid it out, with one event.
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWriteCreate);
        // The id marks the file as the store's own. A database with tables but without it is
        // treated as another program's and moved away.
        db.exec("PRAGMA application_id=" + std::to_string(ProgressStore::kApplicationId));
        db.exec(
            "CREATE TABLE words (english TEXT PRIMARY KEY NOT NULL, state INTEGER NOT NULL, stability REAL NOT NULL,"
            " difficulty REAL NOT NULL, last_review INTEGER, due INTEGER, reviews INTEGER NOT NULL, lapses INTEGER NOT "
            "NULL)");
        db.exec(
            "CREATE TABLE events (id INTEGER PRIMARY KEY, english TEXT NOT NULL, time INTEGER NOT NULL, source TEXT "
            "NOT NULL,"
            " grade INTEGER, state INTEGER NOT NULL, stability REAL NOT NULL, difficulty REAL NOT NULL, due INTEGER)");
        // The event has no row in `words`, and its `due` stays NULL; the upgrade must keep it all
        // the same.
        db.exec(
            "INSERT INTO events (english, time, source, grade, state, stability, difficulty) VALUES ('cat', 1, 'quiz', "
            "3, 1, 2.3, 2.1)");
        db.exec("PRAGMA user_version=1");
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->schemaVersion(), ProgressStore::kSchemaVersion);
    EXPECT_EQ(store->events().size(), 1u);
    // Version 1 has no `undone` column, so the value read here is the one the migration gives to
    // existing rows.
    EXPECT_FALSE(store->events()[0].undone);
    EXPECT_TRUE(store->newWordOrder().empty());
    EXPECT_TRUE(store->starredWords().empty());
}

TEST_F(ProgressStoreTest, UnstarringRemovesTheMarkOnlyAndStarsOutliveTheConnection) {
    auto store = open();
    store->record({"house", kNoon, StudySource::Review, Grade::Again});
    const auto before = store->word("house");
    // "house" is starred twice: the repeat succeeds too, and the list below still holds it once.
    for (const char* word : {"house", "cat", "house"}) EXPECT_TRUE(store->setStarred(word, true));
    EXPECT_EQ(store->starredWords(), (std::vector<std::string>{"cat", "house"}));
    EXPECT_TRUE(store->setStarred("house", false));
    EXPECT_TRUE(store->setStarred("dog", false));  // never starred: nothing to do
    store.reset();

    auto reopened = open();
    EXPECT_EQ(reopened->starredWords(), (std::vector<std::string>{"cat"}));
    // Compares the whole memory taken before the stars were set, so a star that changed the
    // schedule or the counts would show.
    EXPECT_EQ(reopened->word("house"), before);
    EXPECT_EQ(reopened->events().size(), 1u);
    EXPECT_FALSE(reopened->word("cat"));  // a star is no study
}

TEST_F(ProgressStoreTest, TheFirstNewWordOrderKeptStandsAndNewWordsAreCountedByTheirFirstGrade) {
    auto store = open();
    EXPECT_EQ(store->keepNewWordOrder({"b", "a", "c"}), (std::vector<std::string>{"b", "a", "c"}));
    // A different order is offered, but the call returns the one already kept, so a caller must
    // use the returned list and not its own.
    EXPECT_EQ(store->keepNewWordOrder({"c", "b", "a"}), (std::vector<std::string>{"b", "a", "c"}));
    store->record({"a", kNoon - std::chrono::days(1), StudySource::Review, Grade::Good});
    store->record({"a", kNoon, StudySource::Review, Grade::Good});
    store->record({"b", kNoon, StudySource::Review, Grade::Again});
    // Seen without a grade, so "c" is not taken up. With the cutoff at 11:00, the first grade of
    // "a" lies 23 hours too early and its second does not count as a first; that leaves 1.
    store->record({"c", kNoon, StudySource::Flash, std::nullopt});
    EXPECT_EQ(store->newWordsTakenUpSince(kNoon - std::chrono::hours(1)), 1);  // b; a was new yesterday
}

TEST_F(ProgressStoreTest, AGradedEventUpdatesTheWordAndKeepsTheEventWithTheStateAfterIt) {
    auto store = open();
    const auto after = store->record({"house", kNoon, StudySource::Review, Grade::Good});
    ASSERT_TRUE(after);
    // The tolerance accepts what rounds to 2.3065 at four decimals, from 2.30645 to 2.30655.
    EXPECT_NEAR(after->stability, 2.3065, 5e-5);
    store->record({"house", kNoon + std::chrono::days(2), StudySource::Match, Grade::Again});
    store.reset();

    auto reopened = open();
    const auto house = reopened->word("house");
    ASSERT_TRUE(house);
    EXPECT_EQ(house->reviews, 2);
    EXPECT_EQ(house->lapses, 1);
    // The lapse comes on day 2 and the word is due on day 3, so the due time is counted from the
    // last grade and not from the first.
    EXPECT_EQ(house->due, kNoon + std::chrono::days(3));
    const auto events = reopened->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event.source, StudySource::Match);
    EXPECT_EQ(events[1].event.grade, Grade::Again);
    // The state stored with the last event must match the word's row; the tiny tolerance leaves no
    // room for a separately computed value.
    EXPECT_NEAR(events[1].after.stability, house->stability, 1e-12);
}

TEST_F(ProgressStoreTest, ASeenEventKeepsTheScheduleAsItIs) {
    auto store = open();
    store->record({"cat", kNoon, StudySource::Flash, std::nullopt});
    // Comparing with a default memory also demands that the word exists: an empty optional would
    // not be equal. A word that is merely starred, by contrast, has no memory at all.
    EXPECT_EQ(store->word("cat"), WordMemory{});  // seen, still new
    store->record({"dog", kNoon, StudySource::Review, Grade::Good});
    const auto before = store->word("dog");
    store->record({"dog", kNoon + std::chrono::days(1), StudySource::Flash, std::nullopt});
    EXPECT_EQ(store->word("dog"), before);
    EXPECT_EQ(store->events().size(), 3u);
    // Two of the three events are flash cards, for "cat" and "dog"; their missing grade is stored
    // as NULL, not as a number.
    EXPECT_EQ(count("SELECT count(*) FROM events WHERE grade IS NULL AND source = 'flash'"), 2);
    EXPECT_EQ(store->reviews().size(), 1u) << "only graded events are reviews";
}

TEST_F(ProgressStoreTest, AWordKeyIsBoundNeverPastedIntoTheSql) {
    auto store = open();
    // Pasted into a statement, this text would close the string and drop the table. Bound as a
    // value it is an ordinary key, which the lookups below find again.
    const std::string odd = "x'); DROP TABLE words; --";
    ASSERT_TRUE(store->record({odd, kNoon, StudySource::Quiz, Grade::Hard}));
    EXPECT_TRUE(store->word(odd));
    EXPECT_EQ(store->words().size(), 1u);
}

TEST_F(ProgressStoreTest, AFileItCannotUseIsSetAsideAndANewStoreTakesItsPlace) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"not SQLite", [](const auto& f) { writeBytes(f, std::string(4096, 'x')); }},
        {"another program's database",
         [](const auto& f) {
             SqliteDatabase db(f, SqliteDatabase::Mode::ReadWriteCreate);
             // The table matters: a database without tables would count as a store still to be
             // laid out, not as a foreign one.
             db.exec("CREATE TABLE notes (text TEXT)");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left behind, so that exactly one kept file can be expected
        // below.
        for (const auto& old : keptAside()) std::filesystem::remove(old);
        std::filesystem::remove(file());
        c.make(file());
        // Read before the store is opened, to show later that the moved file is byte for byte the
        // one found.
        const std::string original = readBytes(file());
        log_.clear();

        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->record({"house", kNoon, StudySource::Quiz, Grade::Good}));
        const auto kept = keptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readBytes(kept[0]), original);
        // An assertion, because the next line indexes the first entry. The log was cleared above,
        // so the line belongs to this case.
        ASSERT_EQ(log_.systemLogLines().size(), 1u);
        EXPECT_TRUE(log_.systemLogLines()[0].starts_with("Moved the unreadable progress store to "));
    }
}

TEST_F(ProgressStoreTest, AStoreOfANewerProgramIsLeftAsItIs) {
    // Lays out a current store and closes it at once, so the raw connection below can raise its
    // version with no store open.
    open().reset();
    {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        db.exec("PRAGMA user_version=" + std::to_string(ProgressStore::kSchemaVersion + 1));
    }
    // Opened directly and not through the fixture, because the error itself is what the test looks
    // at.
    const auto store = ProgressStore::open(file());
    ASSERT_FALSE(store);
    EXPECT_NE(store.error().message.find("newer"), std::string::npos) << store.error().message;
    EXPECT_TRUE(keptAside().empty());
}

// Covers both ways a reader could change the disk: making a missing file, and moving an unusable
// one, which a writer would do with the same kind of content.
TEST_F(ProgressStoreTest, AReaderNeitherCreatesNorMovesAFile) {
    EXPECT_FALSE(ProgressStore::open(file(), {.mode = ProgressStore::OpenMode::ReadOnly}));
    EXPECT_FALSE(std::filesystem::exists(file()));
    writeBytes(file(), "garbage garbage garbage");
    EXPECT_FALSE(ProgressStore::open(file(), {.mode = ProgressStore::OpenMode::ReadOnly}));
    EXPECT_TRUE(keptAside().empty());
}

// A folder made read-only for the test's time: by permissions for a user, by a read-only bind
// mount for root (whom permissions do not stop). Empty when neither can be had.
class ReadOnlyFolder {
public:
    // The folder must exist already. Callers have to ask `made()` afterwards, since for root the
    // mounts may be refused without an exception.
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : folder_(folder) {
        if (::geteuid() != 0) {
            // Without the write permission no entry can be created, renamed or removed in the
            // folder; read and execute still let the store in it be found and read.
            std::filesystem::permissions(folder,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            made_ = true;
        } else if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            // Noted before the second call, so the destructor unmounts even when the remount
            // fails. Two calls are needed because the first bind ignores the read-only flag; it
            // takes effect with the remount.
            mounted_ = true;
            made_ = ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        }
    }
    ~ReadOnlyFolder() {
        // The lazy unmount works even if something in the folder is still in use. Either branch
        // must run before the fixture deletes its folder, which could not be emptied while
        // read-only; a local object in the loop body ensures that order.
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        else if (made_) std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
    bool made() const { return made_; }

private:
    std::filesystem::path folder_;
    bool made_ = false;
    bool mounted_ = false;
};

// A read-only data folder is said in plain words, with or without a store in it, and nothing
// is moved.
TEST_F(ProgressStoreTest, AReadOnlyFolderIsSaidInPlainWords) {
    for (const bool withStore : {false, true}) {
        SCOPED_TRACE(withStore ? "with a store" : "no store yet");
        // Each pass has its own subfolder, so the fixture's folder itself stays writable.
        const auto folder = dir_.path() / (withStore ? "kept" : "new");
        std::filesystem::create_directory(folder);
        const auto path = folder / ProgressStore::kFileName;
        if (withStore) {
            auto store = storetest::openProgressStore(path);
            ASSERT_TRUE(store && store->record({"house", kNoon, StudySource::Quiz, Grade::Good}));
        }
        // Made after the block above has closed its store, so the setup could still write and
        // merge its log.
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.made()) GTEST_SKIP() << "as root without the right to mount, no folder can be made read-only";
        const auto store = ProgressStore::open(path);
        ASSERT_FALSE(store);
        const std::string& error = store.error().message;
        EXPECT_NE(error.find("the data folder " + folder.string() + " is read-only"), std::string::npos) << error;
    }
}

// A store of ours that is empty or stopped between its setup steps (a kill) is laid out, for a
// reader too, and never set aside.
TEST_F(ProgressStoreTest, AStoreLeftBetweenItsSetupStepsIsFinishedEvenByAReader) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"zero bytes", [](const auto& f) { writeBytes(f, ""); }},
        {"in WAL mode, no tables yet",
         [](const auto& f) {
             SqliteDatabase db(f, SqliteDatabase::Mode::ReadWriteCreate);
             // Switching the mode writes a database header but neither tables nor the application
             // id, so the file must be recognised by its emptiness.
             db.exec("PRAGMA journal_mode=WAL");
         }},
        {"stopped after the first migration",
         [](const auto& f) {
             SqliteDatabase db(f, SqliteDatabase::Mode::ReadWriteCreate);
             db.exec("PRAGMA application_id=" + std::to_string(ProgressStore::kApplicationId));
             db.exec(
                 "CREATE TABLE words (english TEXT PRIMARY KEY NOT NULL, state INTEGER NOT NULL,"
                 " stability REAL NOT NULL, difficulty REAL NOT NULL, last_review INTEGER, due INTEGER,"
                 " reviews INTEGER NOT NULL, lapses INTEGER NOT NULL)");
             db.exec(
                 "CREATE TABLE events (id INTEGER PRIMARY KEY, english TEXT NOT NULL, time INTEGER NOT NULL,"
                 " source TEXT NOT NULL, grade INTEGER, state INTEGER NOT NULL, stability REAL NOT NULL,"
                 " difficulty REAL NOT NULL, due INTEGER)");
             // Says that just the first migration is done; opening must carry on from there, up to
             // the current version.
             db.exec("PRAGMA user_version=1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        c.make(file());
        auto reader = storetest::openProgressStore(file(), {.mode = ProgressStore::OpenMode::ReadOnly});
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->schemaVersion(), ProgressStore::kSchemaVersion);
        EXPECT_TRUE(reader->words().empty());
        EXPECT_TRUE(keptAside().empty());
    }
}

// Copies starting together on a new folder: one lays the store out while the other checks it;
// neither takes the other's half-made store for a foreign file.
TEST_F(ProgressStoreTest, CopiesOpeningANewStoreTogetherNeverSetItAside) {
    constexpr int kRounds = 80;
    const auto path = file();
    // Whether the two children overlap depends on the scheduler, and one round may well run them
    // one after the other; many rounds give the race a chance to occur.
    for (int round = 0; round < kRounds; ++round) {
        std::filesystem::remove(path);
        // The side files go too: a log left from the last round beside a new file would be a stray
        // log, which is another test's subject.
        std::filesystem::remove(path.string() + "-wal");
        std::filesystem::remove(path.string() + "-shm");
        std::vector<pid_t> children;
        for (int copy = 0; copy < 2; ++copy)
            children.push_back(forkChild([path] {
                auto opened = ProgressStore::open(path);
                std::string error = opened ? "the store was set aside" : opened.error().message;
                // An open that succeeds by moving the other copy's file away is a failure here,
                // hence the text `error` starts with in that case.
                if (opened && !(*opened)->setAsideFile()) {
                    const auto recorded = (*opened)->record({"house", kNoon, StudySource::Quiz, Grade::Good});
                    if (recorded) return true;
                    error = recorded.error().message;
                }
                // Standard error is unbuffered, so the message is out before `_exit`, which would
                // drop buffered output.
                std::fprintf(stderr, "copy failed: %s\n", error.c_str());
                return false;
            }));
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        ASSERT_TRUE(keptAside().empty()) << "round " << round;
        // One record from each copy. Fewer would mean that one of them wrote into a file the other
        // had replaced.
        ASSERT_EQ(count("SELECT count(*) FROM events"), 2) << "round " << round;
    }
}

// Another database's write-ahead log beside a sound store, or a log that cannot be the file's:
// it is set aside and the store keeps every event (merging it would have ruined the file).
TEST_F(ProgressStoreTest, AStrayWriteAheadLogIsSetAsideAndEveryEventKept) {
    const auto wal = std::filesystem::path(file().string() + "-wal");
    // The log of another database, copied while that database is open (so it is not merged).
    auto foreignLog = [this](int pageSize) {
        const auto other = dir_.path() / "other.sqlite";
        std::filesystem::remove(other);
        SqliteDatabase db(other, SqliteDatabase::Mode::ReadWriteCreate);
        // Must come before WAL mode and the first table, since the page size of a database in WAL
        // mode can no longer be changed.
        db.exec("PRAGMA page_size=" + std::to_string(pageSize));
        db.exec("PRAGMA journal_mode=WAL");
        db.exec("CREATE TABLE notes (text TEXT)");
        for (int i = 0; i < 50; ++i) db.exec("INSERT INTO notes VALUES (randomblob(300))");
        // The bytes are read before `db` is destroyed at the end of the lambda; closing the last
        // connection would merge the log and delete it.
        return readBytes(other.string() + "-wal");
    };
    struct Case {
        const char* name;
        int pageSize;  // of the other database
    };
    for (const Case c : {Case{"same page size", 4096}, Case{"another page size", 1024}}) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove(entry);
        {
            auto store = open();
            for (int i = 0; i < 30; ++i)
                ASSERT_TRUE(store->record({"word" + std::to_string(i), kNoon, StudySource::Quiz, Grade::Good}));
        }
        // The test needs this: with the store's own log still there, the next line would overwrite
        // events not yet merged, and the count of 30 below would prove nothing.
        ASSERT_FALSE(std::filesystem::exists(wal)) << "closing merged the store's own log";
        writeBytes(wal, foreignLog(c.pageSize));

        auto store = open();
        ASSERT_TRUE(store);
        // The store itself must stay in place: moving it away and starting afresh would also open
        // cleanly, but with no events.
        EXPECT_EQ(store->setAsideFile(), std::nullopt);
        EXPECT_EQ(store->events().size(), 30u);
        EXPECT_TRUE(keptAside().empty());
        bool strayKept = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            strayKept |= entry.path().filename().string().starts_with("progress.sqlite-wal.stray-");
        EXPECT_TRUE(strayKept);
    }
}

TEST_F(ProgressStoreTest, ALogWithoutItsDatabaseIsSetAsideBeforeANewStoreIsMade) {
    for (const bool emptyFile : {false, true}) {
        SCOPED_TRACE(emptyFile ? "beside an empty file" : "alone");
        // Also removes the copy named "log" from the first pass; `copy_file` throws when its
        // target exists.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove(entry);
        {
            auto store = open();
            ASSERT_TRUE(store->record({"house", kNoon, StudySource::Quiz, Grade::Good}));
            ASSERT_TRUE(std::filesystem::exists(file().string() + "-wal"));
            // Copied while the store is open, as closing it would merge the log and delete it.
            std::filesystem::copy_file(file().string() + "-wal", dir_.path() / "log");
        }
        std::filesystem::remove(file());
        if (emptyFile) writeBytes(file(), "");
        std::filesystem::copy_file(dir_.path() / "log", file().string() + "-wal");
        auto store = open();
        ASSERT_TRUE(store);
        // The log put back holds the "house" event, so an empty list shows that it was not
        // replayed into the new store.
        EXPECT_TRUE(store->events().empty());
        EXPECT_EQ(store->schemaVersion(), ProgressStore::kSchemaVersion);
        EXPECT_TRUE(keptAside().empty());
    }
}

// Something that is not a file at the store's path is refused at once, in plain words, and
// left where it is: a FIFO would otherwise hold the open forever.
TEST_F(ProgressStoreTest, AFolderFifoOrDeviceAtThePathIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"folder", [](const auto& f) { std::filesystem::create_directory(f); }, " is a folder, not a file"},
        {"FIFO", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, " is a FIFO, not a file"},
        {"link to a device", [](const auto& f) { std::filesystem::create_symlink("/dev/null", f); },
         " is a device, not a file"},
    };
    for (const auto& c : cases) {
        for (const auto mode : {ProgressStore::OpenMode::ReadWrite, ProgressStore::OpenMode::ReadOnly}) {
            SCOPED_TRACE(std::string(c.name) + (mode == ProgressStore::OpenMode::ReadOnly ? ", reader" : ""));
            // Removes the link itself and not its target, so the device is untouched.
            std::filesystem::remove_all(file());
            c.make(file());
            const auto path = file();
            const std::string says = path.string() + c.says;
            // In a child with an alarm: a wait on the FIFO ends the child, not the test.
            const pid_t child = forkChild([path, mode, says] {
                ::alarm(10);
                const auto store = ProgressStore::open(path, {.mode = mode});
                // The whole message is compared, path included. If the alarm ends the child, it
                // has not exited normally and the check on the status fails.
                return !store && store.error().message == says;
            });
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused with \"" << says << "\"";
            EXPECT_TRUE(keptAside().empty());
            // Follows links as well, and shows that no new store was put in the place of the
            // folder, FIFO or device.
            EXPECT_FALSE(std::filesystem::is_regular_file(path));
        }
    }
}

TEST_F(ProgressStoreTest, TwoProgramsRecordingAtOnceLoseNothing) {
    constexpr int kEach = 150;
    // Laid out and closed before the forks, so the children do not race over the setup and inherit
    // no SQLite connection, which must not be carried across a fork.
    open().reset();
    const auto path = file();
    std::vector<pid_t> children;
    for (const std::string word : {"left", "right"}) {
        children.push_back(forkChild([path, word] {
            auto opened = ProgressStore::open(path);
            if (!opened) return false;
            auto& store = *opened;
            for (int i = 0; i < kEach; ++i) {
                // Both also write one shared word, so that they meet on the same row.
                if (!store->record({word, kNoon + std::chrono::hours(i), StudySource::Quiz, Grade::Good})) return false;
                // A review grade counts even for a new word, while a quiz grade of a new word is
                // kept as seen only; so `reviews` of this row must rise with every call.
                if (!store->record({"both", kNoon + std::chrono::hours(i), StudySource::Review, Grade::Good}))
                    return false;
            }
            return true;
        }));
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Two children write two events in each of 150 turns: 600 events. The shared word gets one
    // from each child per turn, so 300 reviews; a lost update would leave fewer.
    EXPECT_EQ(count("SELECT count(*) FROM events"), 4 * kEach);
    EXPECT_EQ(count("SELECT reviews FROM words WHERE english = 'both'"), 2 * kEach);
}

// An event and its word row must land in one transaction, else a kill between them would make the
// counts differ. The first kills may come before any record: the sum over no words is NULL, which
// `coalesce` turns into 0 to match 0 events.
TEST_F(ProgressStoreTest, AKillDuringARecordLeavesTheEventWholeOrAbsent) {
    constexpr int kKills = 120;
    open().reset();
    const auto path = file();
    // The fixed seed repeats the same delays in every run, though where a kill lands still depends
    // on the machine's speed.
    std::mt19937 random(7);
    // From 0.5 to 25 milliseconds, so a kill can strike early in the child's life, perhaps while
    // it opens the store, or later among its records.
    std::uniform_int_distribution<int> delayUs(500, 25000);
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = forkChild([path] {
            auto opened = ProgressStore::open(path);
            if (!opened) return false;
            auto& store = *opened;
            // Has no end: the child stops by the kill, or returns false if it cannot open. It goes
            // round seven words, w0 to w6, and grades Again at i = 0, 5, 10 and so on; every event
            // has a review grade, so each adds one to `reviews`.
            for (int i = 0;; ++i)
                store->record({std::string(1, 'w') += std::to_string(i % 7), kNoon + std::chrono::hours(i),
                               StudySource::Review, i % 5 ? Grade::Good : Grade::Again});
        });
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        SCOPED_TRACE(testing::Message() << "kill " << kill);
        // The killed child has been waited for, so its locks are gone. Opening recovers whatever
        // log it left, and the store is closed again before the raw connection looks at the file.
        auto store = open();
        ASSERT_TRUE(store);
        store.reset();
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        ASSERT_EQ(db.queryText("PRAGMA integrity_check"), "ok");
        // The word row and the event row are written together: the counts always agree.
        ASSERT_EQ(db.queryInt64("SELECT count(*) FROM events"),
                  db.queryInt64("SELECT coalesce(sum(reviews), 0) FROM words"));
    }
    // Without this the test would pass even if every child died before its first record, with 0
    // equal to 0 each time.
    EXPECT_GT(count("SELECT count(*) FROM events"), 0);
    EXPECT_TRUE(keptAside().empty());
}

// A launch reads its store through once, when the recorder opens it; the readers that follow in
// the same run open it without the whole check. A page spoilt where opening does not look (the
// events table's root) is found by the whole check only, and a file found wrong is checked whole
// when it is tried again.
TEST_F(ProgressStoreTest, OnlyTheWholeCheckReadsEveryPage) {
    {
        auto store = open();
        ASSERT_TRUE(store->record({"house", kNoon, StudySource::Review, Grade::Good}));
    }
    // Run at once as a lambda so that the connection is closed before the file's bytes are changed
    // behind SQLite's back.
    const auto [pageSize, eventsRoot] = [&] {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        // Leaving WAL mode merges the log. Otherwise a good copy of the page in the log could hide
        // the spoilt one in the file.
        db.exec("PRAGMA journal_mode=DELETE");  // every page in the file itself
        return std::pair{db.queryInt64("PRAGMA page_size"),
                         db.queryInt64("SELECT rootpage FROM sqlite_master WHERE name = 'events'")};
    }();
    ASSERT_FALSE(std::filesystem::exists(file().string() + "-wal"));
    std::string bytes = readBytes(file());
    // Page numbers start at 1, hence the minus one: root page 4 with pages of 4096 bytes would
    // begin at byte 12288. The first byte of a b-tree page tells its type, so this one change
    // makes the page unreadable.
    bytes[static_cast<std::size_t>((eventsRoot - 1) * pageSize)] = '\x7f';  // no b-tree page type
    writeBytes(file(), bytes);

    const auto trusted = ProgressStore::open(
        file(), {.mode = ProgressStore::OpenMode::ReadOnly, .check = ProgressStore::Check::PassedThisRun});
    // Opening succeeds although the page is spoilt, so a caller that passes this option relies on
    // a whole check made earlier.
    EXPECT_TRUE(trusted) << trusted.error().message;
    // Leaves out `.check`, so the default applies, and that is the whole check.
    const auto checked = ProgressStore::open(file(), {.mode = ProgressStore::OpenMode::ReadOnly});
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().message.find("damaged"), std::string::npos) << checked.error().message;
    EXPECT_EQ(readBytes(file()), bytes) << "a reader moves nothing";
}

}  // namespace
}  // namespace lexivo
