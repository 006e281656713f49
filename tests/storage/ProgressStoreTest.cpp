// The progress store: its schema laid out from an empty file, what a record writes, files it
// cannot use set aside, two programs recording at once, and kills in the middle of a record.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

const WallTime kNoon = wallTimeFromUnix(1797249600);  // 2026-12-14 12:00 UTC

class ProgressStoreTest : public testing::Test {
protected:
    std::filesystem::path file() const { return dir_.path() / ProgressStore::kFileName; }
    std::unique_ptr<ProgressStore> open() {
        std::string error;
        auto store = ProgressStore::open(file(), &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    std::vector<std::filesystem::path> keptAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            if (entry.path().filename().string().starts_with("progress.sqlite.unreadable-"))
                found.push_back(entry.path());
        return found;
    }
    std::int64_t count(const std::string& sql) {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadOnly);
        return db.queryInt64(sql);
    }

    TempDir dir_;
    diag::ScopedCapture log_;
};

TEST_F(ProgressStoreTest, AMissingOrEmptyFileIsLaidOutAtTheCurrentVersionInWalMode) {
    for (const bool zeroBytes : {false, true}) {
        std::filesystem::remove(file());
        if (zeroBytes) writeBytes(file(), "");
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->schemaVersion(), ProgressStore::kSchemaVersion);
        store.reset();
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadOnly);
        EXPECT_EQ(db.queryInt64("PRAGMA application_id"), ProgressStore::kApplicationId);
        EXPECT_EQ(db.queryText("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(db.queryInt64("SELECT count(*) FROM sqlite_master WHERE name IN ('words', 'events')"), 2);
    }
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(ProgressStoreTest, AFileOfTheFirstVersionIsBroughtUpToDateWithItsEventsKept) {
    {
        // Version 1 as the first release laid it out, with one event.
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWriteCreate);
        db.exec("PRAGMA application_id=" + std::to_string(ProgressStore::kApplicationId));
        db.exec(
            "CREATE TABLE words (english TEXT PRIMARY KEY NOT NULL, state INTEGER NOT NULL, stability REAL NOT NULL,"
            " difficulty REAL NOT NULL, last_review INTEGER, due INTEGER, reviews INTEGER NOT NULL, lapses INTEGER NOT "
            "NULL)");
        db.exec(
            "CREATE TABLE events (id INTEGER PRIMARY KEY, english TEXT NOT NULL, time INTEGER NOT NULL, source TEXT "
            "NOT NULL,"
            " grade INTEGER, state INTEGER NOT NULL, stability REAL NOT NULL, difficulty REAL NOT NULL, due INTEGER)");
        db.exec(
            "INSERT INTO events (english, time, source, grade, state, stability, difficulty) VALUES ('cat', 1, 'quiz', "
            "3, 1, 2.3, 2.1)");
        db.exec("PRAGMA user_version=1");
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->schemaVersion(), ProgressStore::kSchemaVersion);
    EXPECT_EQ(store->events().size(), 1u);
    EXPECT_FALSE(store->events()[0].undone);
    EXPECT_TRUE(store->newWordOrder().empty());
}

TEST_F(ProgressStoreTest, TheFirstNewWordOrderKeptStandsAndNewWordsAreCountedByTheirFirstGrade) {
    auto store = open();
    EXPECT_EQ(store->keepNewWordOrder({"b", "a", "c"}), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(store->keepNewWordOrder({"c", "b", "a"}), (std::vector<std::string>{"b", "a", "c"}));
    store->record({"a", kNoon - std::chrono::days(1), StudySource::Quiz, Grade::Good});
    store->record({"a", kNoon, StudySource::Review, Grade::Good});
    store->record({"b", kNoon, StudySource::Review, Grade::Again});
    store->record({"c", kNoon, StudySource::Flash, std::nullopt});
    EXPECT_EQ(store->newWordsTakenUpSince(kNoon - std::chrono::hours(1)), 1);  // b; a was new yesterday
}

TEST_F(ProgressStoreTest, AGradedEventUpdatesTheWordAndKeepsTheEventWithTheStateAfterIt) {
    auto store = open();
    const auto after = store->record({"house", kNoon, StudySource::Quiz, Grade::Good});
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->stability, 2.3065, 5e-5);
    store->record({"house", kNoon + std::chrono::days(2), StudySource::Match, Grade::Again});
    store.reset();

    auto reopened = open();
    const auto house = reopened->word("house");
    ASSERT_TRUE(house);
    EXPECT_EQ(house->reviews, 2);
    EXPECT_EQ(house->lapses, 1);
    EXPECT_EQ(house->due, kNoon + std::chrono::days(3));
    const auto events = reopened->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event.source, StudySource::Match);
    EXPECT_EQ(events[1].event.grade, Grade::Again);
    EXPECT_NEAR(events[1].after.stability, house->stability, 1e-12);
}

TEST_F(ProgressStoreTest, ASeenEventKeepsTheScheduleAsItIs) {
    auto store = open();
    store->record({"cat", kNoon, StudySource::Flash, std::nullopt});
    EXPECT_EQ(store->word("cat"), WordMemory{});  // seen, still new
    store->record({"dog", kNoon, StudySource::Quiz, Grade::Good});
    const auto before = store->word("dog");
    store->record({"dog", kNoon + std::chrono::days(1), StudySource::Flash, std::nullopt});
    EXPECT_EQ(store->word("dog"), before);
    EXPECT_EQ(store->events().size(), 3u);
    EXPECT_EQ(count("SELECT count(*) FROM events WHERE grade IS NULL AND source = 'flash'"), 2);
    EXPECT_EQ(store->reviews().size(), 1u) << "only graded events are reviews";
}

TEST_F(ProgressStoreTest, AWordKeyIsBoundNeverPastedIntoTheSql) {
    auto store = open();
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
             db.exec("CREATE TABLE notes (text TEXT)");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : keptAside()) std::filesystem::remove(old);
        std::filesystem::remove(file());
        c.make(file());
        const std::string original = readBytes(file());
        log_.clear();

        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->record({"house", kNoon, StudySource::Quiz, Grade::Good}));
        const auto kept = keptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readBytes(kept[0]), original);
        ASSERT_EQ(log_.systemLogLines().size(), 1u);
        EXPECT_TRUE(log_.systemLogLines()[0].starts_with("Moved the unreadable progress store to "));
    }
}

TEST_F(ProgressStoreTest, AStoreOfANewerProgramIsLeftAsItIs) {
    open().reset();
    {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        db.exec("PRAGMA user_version=" + std::to_string(ProgressStore::kSchemaVersion + 1));
    }
    std::string error;
    EXPECT_FALSE(ProgressStore::open(file(), &error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(ProgressStoreTest, AReaderNeitherCreatesNorMovesAFile) {
    std::string error;
    EXPECT_FALSE(ProgressStore::open(file(), &error, ProgressStore::OpenMode::ReadOnly));
    EXPECT_FALSE(std::filesystem::exists(file()));
    writeBytes(file(), "garbage garbage garbage");
    EXPECT_FALSE(ProgressStore::open(file(), &error, ProgressStore::OpenMode::ReadOnly));
    EXPECT_TRUE(keptAside().empty());
}

// Runs `body` in a forked child; the child exits 0 when it returns true.
pid_t forkChild(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body() ? 0 : 1);
    return pid;
}

TEST_F(ProgressStoreTest, TwoProgramsRecordingAtOnceLoseNothing) {
    constexpr int kEach = 150;
    open().reset();
    const auto path = file();
    std::vector<pid_t> children;
    for (const std::string word : {"left", "right"}) {
        children.push_back(forkChild([path, word] {
            auto store = ProgressStore::open(path);
            if (!store) return false;
            for (int i = 0; i < kEach; ++i) {
                // Both also write one shared word, so that they meet on the same row.
                if (!store->record({word, kNoon + std::chrono::hours(i), StudySource::Quiz, Grade::Good})) return false;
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
    EXPECT_EQ(count("SELECT count(*) FROM events"), 4 * kEach);
    EXPECT_EQ(count("SELECT reviews FROM words WHERE english = 'both'"), 2 * kEach);
}

TEST_F(ProgressStoreTest, AKillDuringARecordLeavesTheEventWholeOrAbsent) {
    constexpr int kKills = 120;
    open().reset();
    const auto path = file();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayUs(500, 25000);
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = forkChild([path] {
            auto store = ProgressStore::open(path);
            if (!store) return false;
            for (int i = 0;; ++i)
                store->record({std::string(1, 'w') += std::to_string(i % 7), kNoon + std::chrono::hours(i),
                               StudySource::Quiz, i % 5 ? Grade::Good : Grade::Again});
        });
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        SCOPED_TRACE(testing::Message() << "kill " << kill);
        auto store = open();
        ASSERT_TRUE(store);
        store.reset();
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        ASSERT_EQ(db.queryText("PRAGMA integrity_check"), "ok");
        // The word row and the event row are written together: the counts always agree.
        ASSERT_EQ(db.queryInt64("SELECT count(*) FROM events"),
                  db.queryInt64("SELECT coalesce(sum(reviews), 0) FROM words"));
    }
    EXPECT_GT(count("SELECT count(*) FROM events"), 0);
    EXPECT_TRUE(keptAside().empty());
}

}  // namespace
}  // namespace lexivo
