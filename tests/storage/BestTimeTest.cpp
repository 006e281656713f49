// The best-time record through DataSaverC, on real store files.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <functional>

#include "storage/DataSaverC.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using storetest::linesStartingWith;
using Times = std::vector<std::optional<double>>;

// Drives DataSaverC's ensureBestTimeRecord, updateBestTime and loadBestTime and compares both the
// records they leave in the store file and the lines they print with expected values. A test
// typically seeds the store, launches a run, calls the operations and reads the file back through
// storedTimes(), so a change held only in memory does not count as saved. The capture gathers
// lines for the whole test, so a test with several phases clears it between them. The tests of
// failing saves share kBlockers: block makes saves fail and returns the function that ends the
// failure, which is called before a save is expected to succeed.
class BestTimeTest : public storetest::StoreTest {
protected:
    // As a fixture member it is in place before the test body starts and outlives every local run,
    // so lines printed while a run ends are caught too.
    diag::ScopedCapture capture_;
};

TEST_F(BestTimeTest, FirstLaunchCreatesOneRecordOf500AndASecondLaunchFindsIt) {
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    {
        auto run = launch();
        DataSaverC::ensureBestTimeRecord();
    }
    EXPECT_EQ(storedTimes(), Times{500.0});
    // The number is 0 here, with nothing stored yet, and 1 in the second launch, which finds the
    // record.
    EXPECT_EQ(capture_.systemLogLines(), std::vector<std::string>{"save mainv 0"});

    capture_.clear();
    auto run = launch();
    DataSaverC::ensureBestTimeRecord();
    EXPECT_EQ(DataSaverC::loadBestTime(), 500.0);
    EXPECT_EQ(capture_.systemLogLines(), (std::vector<std::string>{"save mainv 1", "Time:   500.0"}));
    EXPECT_EQ(storedTimes(), Times{500.0});
    EXPECT_TRUE(capture_.consoleLines().empty());
}

struct Operation {
    const char* name;
    std::function<void()> run;
};

// Every operation that fetches uses the first record only and deletes the others.
TEST_F(BestTimeTest, SurplusRecordsAreDeletedAndTheFirstOneCounts) {
    // The first record, 37.4, decides each row although 12.0 is the smallest: 50 does not beat
    // 37.4, while 20 does and replaces it.
    const std::vector<std::pair<Operation, Times>> cases = {
        {{"ensureBestTimeRecord", [] { DataSaverC::ensureBestTimeRecord(); }}, {37.4}},
        {{"updateBestTime(50)", [] { DataSaverC::updateBestTime(50.0); }}, {37.4}},
        {{"updateBestTime(20)", [] { DataSaverC::updateBestTime(20.0); }}, {20.0}},
    };
    for (const auto& [operation, expected] : cases) {
        SCOPED_TRACE(operation.name);
        // Seeded again for each case, because the operation before has deleted the surplus
        // records.
        seedStore({37.4, 12.0, 99.0});
        {
            auto run = launch();
            operation.run();
        }
        EXPECT_EQ(storedTimes(), expected);
    }
}

TEST_F(BestTimeTest, EnsureGivesAStoredZeroOrMissingValue500) {
    for (const auto& stored : Times{0.0, std::nullopt}) {
        // Tests whether a value is present, not whether it is nonzero, so a stored 0.0 is labelled
        // "0".
        SCOPED_TRACE(stored ? "0" : "no value");
        seedStore({stored});
        {
            auto run = launch();
            DataSaverC::ensureBestTimeRecord();
        }
        EXPECT_EQ(storedTimes(), Times{500.0});
    }
}

TEST_F(BestTimeTest, UpdateKeepsTheSmallerTimeExactly) {
    struct Case {
        std::optional<double> stored;
        double offered;
        double expected;
    };
    // The last two rows differ by the smallest step a double can take there: 0.1 + 0.2 gives
    // 0.30000000000000004, just above 0.3. A comparison with a tolerance would call them equal and
    // fail the last row.
    const Case cases[] = {
        {500.0, 42.0, 42.0},
        {42.0, 50.0, 42.0},   // slower: unchanged
        {42.0, 42.0, 42.0},   // equal: unchanged
        {0.0, 999.0, 999.0},  // no best time yet: any time is taken
        {std::nullopt, 61.5, 61.5},
        {42.0, 0.1 + 0.2, 0.1 + 0.2},  // stored as given, not rounded to tenths
        {0.30000000000000004, 0.3, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "stored " << (c.stored ? std::to_string(*c.stored) : "null") << ", offered " << c.offered);
        seedStore({c.stored});
        {
            auto run = launch();
            DataSaverC::updateBestTime(c.offered);
            EXPECT_EQ(DataSaverC::loadBestTime(), c.expected);
        }
        // Stops the test here if the count is wrong, since the next line indexes the first
        // element.
        ASSERT_EQ(storedTimes().size(), 1u);
        EXPECT_EQ(storedTimes()[0], c.expected);  // bit for bit
    }
}

TEST_F(BestTimeTest, LoadPrintsTheTimeInItsShortestForm) {
    seedStore({37.4});
    auto run = launch();
    EXPECT_EQ(DataSaverC::loadBestTime(), 37.4);
    EXPECT_EQ(capture_.systemLogLines(), std::vector<std::string>{"Time:   37.4"});
}

// The 200.0 is what loading returns without a record, unlike the 500.0 that ensureBestTimeRecord
// stores. The second load still gives 200.0 because updateBestTime changes an existing record but
// never adds one.
TEST_F(BestTimeTest, AnEmptyStoreGives200AndUpdateCreatesNothing) {
    seedStore({});
    {
        auto run = launch();
        EXPECT_EQ(DataSaverC::loadBestTime(), 200.0);
        DataSaverC::updateBestTime(42.0);
        EXPECT_EQ(DataSaverC::loadBestTime(), 200.0);
    }
    EXPECT_TRUE(storedTimes().empty());
    EXPECT_TRUE(linesStartingWith(capture_.systemLogLines(), "Time:").empty());
    EXPECT_TRUE(capture_.consoleLines().empty());
}

// A journal path taken by a directory makes every read of the open store fail (SQLite looks
// for a journal to roll back before it reads).
TEST_F(BestTimeTest, AFailedFetchIsPrintedAndTheProgramGoesOn) {
    seedStore({37.4});
    const std::filesystem::path journal = storeFile().string() + "-journal";
    {
        auto run = launch();
        // Asks for the context before the directory exists, so that the fetches fail and not the
        // opening of the store.
        run->delegate().managedObjectContext();
        std::filesystem::create_directory(journal);
        DataSaverC::ensureBestTimeRecord();
        DataSaverC::updateBestTime(10.0);
        EXPECT_EQ(DataSaverC::loadBestTime(), 200.0);
        EXPECT_EQ(linesStartingWith(capture_.consoleLines(), "Could not fetch Error Domain=").size(), 3u);
        // One line for each of the three operations and no others, so no failed save is reported
        // after a failed fetch.
        EXPECT_EQ(capture_.consoleLines().size(), 3u);
        EXPECT_TRUE(capture_.systemLogLines().empty());
    }
    // The directory has to go first, or reading the store back would fail in the same way.
    std::filesystem::remove(journal);
    EXPECT_EQ(storedTimes(), Times{37.4});
}

TEST_F(BestTimeTest, WithoutADelegateTheOperationsPrintAndGoOn) {
    DataSaverC::ensureBestTimeRecord();
    DataSaverC::updateBestTime(10.0);
    EXPECT_EQ(DataSaverC::loadBestTime(), 200.0);
    const auto failures = linesStartingWith(capture_.consoleLines(), "Could not fetch Error Domain=");
    EXPECT_EQ(failures.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
}

// Real reasons for a save to fail, each of which can be lifted again.
struct SaveBlocker {
    const char* name;
    const char* reason;                                                              // in the "Could not save" line
    std::function<std::function<void()>(const std::filesystem::path& store)> block;  // returns the lift
};

const SaveBlocker kBlockers[] = {
    {"another connection holds the write lock", "database is locked",
     [](const std::filesystem::path& store) -> std::function<void()> {
         // Shared because std::function needs a copyable closure; the lift's copy keeps the
         // connection, and with it the lock, alive after block returns.
         auto other = std::make_shared<SqliteDatabase>(store, SqliteDatabase::Mode::ReadWrite);
         // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
         // statement. Reads still work, so only saves fail.
         other->exec("BEGIN IMMEDIATE");
         return [other] { other->exec("ROLLBACK"); };
     }},
    {"files cannot grow (as on a full disk)", "File too large",
     [](const std::filesystem::path&) -> std::function<void()> {
         rlimit saved{};
         ::getrlimit(RLIMIT_FSIZE, &saved);
         // Set before the limit drops, because the default action of SIGXFSZ ends the process.
         auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with EFBIG
         rlimit none = saved;
         // Lowers only the soft limit, which an ordinary process may raise again up to the hard
         // one. It holds for the whole process, not just for the store.
         none.rlim_cur = 0;
         ::setrlimit(RLIMIT_FSIZE, &none);
         // Undone in reverse order, so the signal stays ignored until writes are allowed again.
         return [saved, previousHandler] {
             ::setrlimit(RLIMIT_FSIZE, &saved);
             std::signal(SIGXFSZ, previousHandler);
         };
     }},
};

TEST_F(BestTimeTest, AFailedSaveIsPrintedAndWrittenByTheNextGoodSave) {
    for (const auto& blocker : kBlockers) {
        SCOPED_TRACE(blocker.name);
        seedStore({500.0});
        auto run = launch();
        DataSaverC::ensureBestTimeRecord();
        capture_.clear();

        auto lift = blocker.block(storeFile());
        DataSaverC::updateBestTime(42.0);
        const auto failures = linesStartingWith(capture_.consoleLines(), "Could not save Error Domain=");
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(blocker.reason), std::string::npos) << failures[0];
        EXPECT_EQ(DataSaverC::loadBestTime(), 500.0) << "the best time the store holds, not the unsaved one";
        lift();
        // Lifting the blocker writes nothing by itself; the 42.0 is still only pending.
        EXPECT_EQ(storedTimes(), Times{500.0});

        // 50 would beat the file's 500, so ending with 42 shows that the comparison uses the
        // pending value.
        DataSaverC::updateBestTime(50.0);  // no better, but its save writes what was pending
        EXPECT_EQ(storedTimes(), Times{42.0});
        EXPECT_EQ(capture_.consoleLines().size(), 1u);
        capture_.clear();
    }
}

// The application's end tries once more to write what a failed save left pending.
TEST_F(BestTimeTest, AFailedSaveIsWrittenAtTheEndOfTheRun) {
    for (const auto& blocker : kBlockers) {
        SCOPED_TRACE(blocker.name);
        seedStore({500.0});
        auto run = launch();
        DataSaverC::ensureBestTimeRecord();
        auto lift = blocker.block(storeFile());
        DataSaverC::updateBestTime(42.0);
        lift();
        EXPECT_EQ(storedTimes(), Times{500.0});
        // No operation runs between the two reads of the file, so this call alone accounts for the
        // change from 500 to 42.
        run->delegate().stopRunning();
        EXPECT_EQ(storedTimes(), Times{42.0});
        EXPECT_EQ(linesStartingWith(capture_.consoleLines(), "Could not save ").size(), 1u);
        capture_.clear();
    }
}

TEST_F(BestTimeTest, SurplusDeletionsStayPendingThroughAFailedSave) {
    seedStore({37.4, 12.0, 99.0});
    auto run = launch();
    run->delegate().managedObjectContext();
    auto lift = kBlockers[0].block(storeFile());
    DataSaverC::ensureBestTimeRecord();
    EXPECT_EQ(linesStartingWith(capture_.consoleLines(), "Could not save ").size(), 1u);
    lift();
    // The file keeps all three records, as the failed save wrote none of the deletions.
    EXPECT_EQ(storedTimes(), (Times{37.4, 12.0, 99.0}));

    capture_.clear();
    EXPECT_EQ(DataSaverC::loadBestTime(), 37.4);
    EXPECT_EQ(capture_.systemLogLines(), std::vector<std::string>{"Time:   37.4"});
    EXPECT_TRUE(run->delegate().managedObjectContext().save());  // the deletions are still pending
    EXPECT_EQ(storedTimes(), Times{37.4});
}

TEST_F(BestTimeTest, ARecordCreatedWhileSavesFailReachesTheFileLater) {
    for (const auto& blocker : kBlockers) {
        SCOPED_TRACE(blocker.name);
        seedStore({});
        auto run = launch();
        run->delegate().managedObjectContext();
        auto lift = blocker.block(storeFile());
        DataSaverC::ensureBestTimeRecord();
        // Both of its saves fail, and both are printed.
        EXPECT_EQ(linesStartingWith(capture_.consoleLines(), "Could not save ").size(), 2u);
        lift();
        EXPECT_TRUE(storedTimes().empty());

        // With no record to find, updateBestTime would create nothing, so 42.0 in the file proves
        // that the fetch includes unsaved records.
        DataSaverC::updateBestTime(42.0);  // sees the unsaved record and saves it
        EXPECT_EQ(storedTimes(), Times{42.0});
        capture_.clear();
    }
}

}  // namespace
}  // namespace lexivo
