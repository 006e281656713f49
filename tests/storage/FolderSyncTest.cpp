// Progress kept in step through a shared folder: machines that study on their own and sync in
// any order, more than once, end with the same memory for every word, equal to one store that
// recorded all the events in time order; the logs a sync engine may leave half written, damaged,
// hostile or gone take nothing away and do not stop the rest.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "storage/DeviceLog.h"
#include "storage/FolderSync.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "storage/SyncLedger.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using std::chrono::days;
using std::chrono::hours;
using storetest::TempDir;

const WallTime kNoon = wallTimeFromUnix(1797249600);  // 2026-12-14 12:00 UTC

struct Study {
    int machine;
    std::string english;
    WallTime time;
    std::optional<Grade> grade;
    StudySource source = StudySource::Review;
    bool undo = false;
};

class FolderSyncTest : public testing::Test {
protected:
    std::filesystem::path folder() const { return dir_.path() / "shared"; }

    void SetUp() override { std::filesystem::create_directories(folder()); }

    std::unique_ptr<ProgressStore> openStore(const std::string& name) {
        return storetest::openProgressStore(dir_.path() / (name + ".sqlite"));
    }

    // `count` new machines, each with a store of its own.
    void machines(int count) {
        for (int i = 0; i < count; ++i) stores_.push_back(openStore("machine" + std::to_string(++made_)));
    }

    void study(const Study& s) {
        StudyEvent event{s.english, s.time, s.source, s.grade};
        event.undoesLastGrade = s.undo;
        ASSERT_TRUE(stores_[static_cast<std::size_t>(s.machine)]->record(event));
    }

    SyncReport sync(int machine) {
        const auto report = FolderSync(*stores_[static_cast<std::size_t>(machine)], folder()).run();
        EXPECT_FALSE(report.problem) << *report.problem;
        return report;
    }

    std::filesystem::path logOf(int machine) {
        return folder() / deviceLogName(stores_[static_cast<std::size_t>(machine)]->deviceId());
    }

    // One store that saw every event (undone ones taken back right after) in time order.
    std::vector<StudiedWord> replayedOnOne(std::vector<Study> studies) {
        auto one = openStore("one" + std::to_string(++ones_));
        std::stable_sort(studies.begin(), studies.end(),
                         [](const Study& a, const Study& b) { return a.time < b.time; });
        for (const auto& s : studies) {
            StudyEvent event{s.english, s.time, s.source, s.grade};
            event.undoesLastGrade = s.undo;
            EXPECT_TRUE(one->record(event));
        }
        return one->words();
    }

    TempDir dir_;
    std::vector<std::unique_ptr<ProgressStore>> stores_;
    int ones_ = 0;
    int made_ = 0;
};

void expectSameWords(const std::vector<StudiedWord>& a, const std::vector<StudiedWord>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].english, b[i].english) << what;
        EXPECT_TRUE(a[i].memory == b[i].memory) << what << ": " << a[i].english;
    }
}

// Interleaved study on three machines whose clocks disagree: each machine's event times are
// its own, so a later sync may bring events dated before the ones a machine already has.
std::vector<Study> interleavedStudy() {
    return {
        {0, "house", kNoon, Grade::Good},
        {1, "house", kNoon + hours(30), Grade::Hard},  // a day and a bit later, on another machine
        {2, "house", kNoon + days(2) - hours(3), Grade::Again},
        {0, "house", kNoon + days(3), Grade::Good},
        {1, "water", kNoon + days(1), Grade::Easy},
        {0, "water", kNoon - hours(2), Grade::Good},  // a clock running behind
        {2, "water", kNoon + days(9), Grade::Good},   // delayed by days
        {2, "cat", kNoon + days(1), Grade::Good, StudySource::Quiz},
        {1, "cat", kNoon + days(4), Grade::Hard, StudySource::Quiz},
        {0, "dog", kNoon + days(5), std::nullopt, StudySource::Flash},
    };
}

TEST_F(FolderSyncTest, MachinesSyncingInEveryOrderEndEqualToOneStoreReplayingAll) {
    const auto studies = interleavedStudy();
    const auto expected = replayedOnOne(studies);
    std::vector<int> order = {0, 1, 2};
    do {
        stores_.clear();
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        machines(3);
        for (const auto& s : studies) study(s);
        // Each machine syncs in this order, twice round (the first ones see the later logs only
        // the second time), and once more: a pass with nothing new changes nothing.
        for (int round = 0; round < 3; ++round)
            for (int machine : order) sync(machine);
        for (int machine = 0; machine < 3; ++machine)
            expectSameWords(stores_[static_cast<std::size_t>(machine)]->words(), expected,
                            "machine " + std::to_string(machine) + " of order " + std::to_string(order[0]) +
                                std::to_string(order[1]) + std::to_string(order[2]));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(FolderSyncTest, StudyBetweenSyncsAndAnUndoOfAGradeAlreadySyncedReachEveryMachine) {
    machines(2);
    std::vector<Study> studies = {{0, "house", kNoon, Grade::Good}, {1, "house", kNoon + days(2), Grade::Good}};
    for (const auto& s : studies) study(s);
    sync(0), sync(1), sync(0);
    // Machine 0 grades again, syncs, then takes that grade back: the grade has travelled, and
    // its undo must travel after it.
    const Study later{0, "house", kNoon + days(6), Grade::Again};
    study(later);
    sync(0), sync(1);
    EXPECT_EQ(stores_[1]->word("house")->lapses, 1);
    study({0, "house", kNoon + days(6) + hours(1), std::nullopt, StudySource::Review, true});
    sync(0);
    const auto report = sync(1);
    EXPECT_EQ(report.merged.undone, 1);
    expectSameWords(stores_[1]->words(), stores_[0]->words(), "after the undo");
    expectSameWords(stores_[0]->words(), replayedOnOne(studies), "equal to the grades kept");
}

TEST_F(FolderSyncTest, AnUndoOnAnotherMachineTakesBackOnlyThatMachinesGrade) {
    machines(2);
    study({1, "house", kNoon, Grade::Good});
    sync(1), sync(0);
    // Machine 0 has taken machine 1's grade; its own undo finds none of its own to take back.
    study({0, "house", kNoon + hours(1), std::nullopt, StudySource::Review, true});
    EXPECT_EQ(stores_[0]->word("house")->state, MemoryState::Review);
}

TEST_F(FolderSyncTest, StarsFollowTheLastMarkOnAnyMachine) {
    machines(2);
    ASSERT_TRUE(stores_[0]->setStarred("house", true, kNoon));
    ASSERT_TRUE(stores_[1]->setStarred("house", false, kNoon + hours(1)));  // later: wins
    ASSERT_TRUE(stores_[1]->setStarred("cat", true, kNoon));
    sync(0), sync(1), sync(0);
    for (int machine = 0; machine < 2; ++machine)
        EXPECT_EQ(stores_[static_cast<std::size_t>(machine)]->starredWords(), std::vector<std::string>{"cat"});
}

TEST_F(FolderSyncTest, OwnWordsTravelBeforeTheirGradesAndTheFirstAddedWins) {
    machines(2);
    ASSERT_EQ(SyncLedger(*stores_[0]).addOwnWords({{"travelword", "viajera", true}}, kNoon), 1);
    ASSERT_EQ(SyncLedger(*stores_[1]).addOwnWords({{"travelword", "otra", false}}, kNoon + hours(1)), 1);
    study({0, "travelword", kNoon + hours(2), Grade::Good});
    sync(0), sync(1), sync(0);
    for (int machine = 0; machine < 2; ++machine) {
        const auto words = SyncLedger(*stores_[static_cast<std::size_t>(machine)]).allOwnWords().value();
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].spanish, "viajera");
        EXPECT_TRUE(words[0].first);
    }
    expectSameWords(stores_[1]->words(), stores_[0]->words(), "the own word's grade");
    EXPECT_EQ(stores_[1]->words().size(), 1u);
}

// A run knows the own words its store keeps before it reads the logs: a grade another machine
// gives a word whose own-word line was taken at an earlier pass is taken too, though nothing
// else in this run (the window's first read, on its own thread) has made the word known yet.
TEST_F(FolderSyncTest, AGradeOfAnOwnWordTakenEarlierIsTakenWithoutTheWordsLineAgain) {
    machines(2);
    for (int machine = 0; machine < 2; ++machine) {
        SqliteDatabase db(dir_.path() / ("machine" + std::to_string(machine + 1) + ".sqlite"),
                          SqliteDatabase::Mode::ReadWrite);
        db.exec(
            "INSERT INTO own_words (english, spanish, first, time, uid, device, logged)"
            " VALUES ('earlierownword', 'palabra', 0, 0, 'w-earlier', 'other', 1)");
    }
    study({1, "earlierownword", kNoon, Grade::Good});
    sync(1);
    const auto report = sync(0);
    EXPECT_EQ(report.refused, 0);
    EXPECT_EQ(report.merged.taken, 1);
    expectSameWords(stores_[0]->words(), stores_[1]->words(), "the own word's grade");
}

TEST_F(FolderSyncTest, ALogLostFromTheFolderIsWrittenAgainWhole) {
    machines(2);
    study({0, "house", kNoon, Grade::Good});
    sync(0);
    std::filesystem::remove(logOf(0));
    study({0, "cat", kNoon + hours(1), Grade::Good});
    sync(0), sync(1);
    EXPECT_TRUE(stores_[1]->word("house"));
    EXPECT_TRUE(stores_[1]->word("cat"));
}

// Writes a log of a machine that is not there, line by line, as a test may spoil it.
class ForeignLogTest : public FolderSyncTest {
protected:
    const std::string device_ = "0123456789abcdef0123456789abcdef";
    std::filesystem::path file() const { return folder() / deviceLogName(device_); }

    static std::string id(int n) {
        char text[33];
        std::snprintf(text, sizeof text, "%032x", n);
        return text;
    }
    static std::string event(int n, const std::string& english, int hoursLater = 0) {
        return encodeLogLine(
            SyncedEvent{id(n), {}, english, kNoon + hours(hoursLater), StudySource::Review, Grade::Good, false});
    }
    void append(const std::string& bytes) { std::ofstream(file(), std::ios::binary | std::ios::app) << bytes; }
};

TEST_F(ForeignLogTest, AHalfWrittenLastLineWaitsForTheNextPass) {
    machines(1);
    const std::string second = event(2, "cat");
    append(logHeaderLine(device_) + event(1, "house") + second.substr(0, 20));
    EXPECT_EQ(sync(0).merged.taken, 1);
    EXPECT_FALSE(stores_[0]->word("cat"));
    append(second.substr(20));  // the sync engine finishes the file
    EXPECT_EQ(sync(0).merged.taken, 1);
    EXPECT_TRUE(stores_[0]->word("cat"));
}

TEST_F(ForeignLogTest, ADamagedLineIsSkippedAndCountedAndTheLinesAfterItTaken) {
    machines(1);
    std::string damaged = event(2, "cat");
    damaged[40] = damaged[40] == 'x' ? 'y' : 'x';  // the checksum no longer matches
    append(event(1, "house") + damaged + event(3, "dog"));
    diag::ScopedCapture capture;
    const auto report = sync(0);
    EXPECT_EQ(report.damaged, 1);
    EXPECT_EQ(report.merged.taken, 2);
    EXPECT_TRUE(stores_[0]->word("house"));
    EXPECT_FALSE(stores_[0]->word("cat"));
    EXPECT_TRUE(stores_[0]->word("dog"));
    ASSERT_EQ(capture.systemLogLines().size(), 1u);
    EXPECT_NE(capture.systemLogLines()[0].find("damaged"), std::string::npos);
    // Lines the machine writes after it are read on the next pass.
    append(event(4, "water"));
    EXPECT_EQ(sync(0).merged.taken, 1);
    EXPECT_TRUE(stores_[0]->word("water"));
}

TEST_F(ForeignLogTest, AVanishedLogTakesNothingAway) {
    machines(1);
    append(event(1, "house"));
    sync(0);
    std::filesystem::remove(file());
    sync(0);
    EXPECT_TRUE(stores_[0]->word("house"));
}

TEST_F(ForeignLogTest, HostileLinesAreRefusedOneByOneAndTheRestTaken) {
    machines(1);
    std::string huge(10 * 1024 * 1024, 'a');
    const std::string control =
        encodeLogLine(SyncedEvent{id(5), {}, "ho\x1b[2Juse", kNoon, StudySource::Review, Grade::Good, false});
    const std::string unknown =
        encodeLogLine(SyncedEvent{id(6), {}, "notaword", kNoon, StudySource::Review, Grade::Good, false});
    append(event(1, "house") + huge + '\n' + control + unknown + event(2, "cat"));
    const auto report = sync(0);
    EXPECT_EQ(report.merged.taken, 2);
    EXPECT_EQ(report.damaged, 0);
    EXPECT_EQ(report.refused, 2);
    EXPECT_EQ(report.merged.waiting, 1) << "plain text that an own word's line may still bring";
    EXPECT_TRUE(stores_[0]->word("cat"));
    EXPECT_EQ(stores_[0]->words().size(), 2u);
}

TEST_F(ForeignLogTest, ALogAHundredTimesTheUsualSizeIsMergedInBatches) {
    machines(1);
    std::string lines;
    for (int n = 0; n < 200000; ++n) lines += event(n + 1, n % 2 ? "house" : "cat", n / 1000);
    append(lines);
    const auto report = sync(0);
    EXPECT_EQ(report.merged.taken, 200000);
    EXPECT_EQ(stores_[0]->word("house")->reviews, 100000);
}

// A log read into a store with no events goes in as one transaction, its index by word built
// at the end; read in two passes, the second goes batch by batch. Both keep the same.
TEST_F(ForeignLogTest, ALogReadWholeIntoAnEmptyStoreKeepsWhatTwoPassesKeep) {
    machines(2);
    const char* words[] = {"house", "cat", "dog"};
    std::string first;
    for (int n = 0; n < 60000; ++n) first += event(n + 1, words[n % 3], n / 1000);
    append(logHeaderLine(device_) + first);
    sync(1);  // this machine has read the first part
    // Then the log goes on: a grade dated before all of the word's others, a line again, more.
    std::string rest = event(70001, "house", -5) + event(5, words[4 % 3], 0);
    for (int n = 0; n < 300; ++n) rest += event(70002 + n, words[n % 3], 61 + n / 100);
    append(rest);
    EXPECT_EQ(sync(0).merged.taken, 60000 + 301);
    EXPECT_EQ(sync(1).merged.taken, 301);
    for (const char* word : words) EXPECT_EQ(stores_[0]->word(word), stores_[1]->word(word)) << word;
    const auto whole = stores_[0]->events();
    const auto inTwo = stores_[1]->events();
    ASSERT_EQ(whole.size(), inTwo.size());
    for (std::size_t k = 0; k < whole.size(); ++k) {
        EXPECT_EQ(whole[k].event.english, inTwo[k].event.english) << k;
        EXPECT_EQ(whole[k].after, inTwo[k].after) << k;
    }
}

TEST_F(ForeignLogTest, AFifoOrFolderWithALogsNameIsPassedOver) {
    machines(1);
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    std::filesystem::create_directory(folder() / deviceLogName("fedcba9876543210fedcba9876543210"));
    const auto report = sync(0);
    EXPECT_EQ(report.logsRead, 0);
}

TEST(DeviceLogTest, OwnLogLosesAHalfLineBeforeNewLinesGoOnIt) {
    TempDir dir;
    const auto file = dir.path() / "own.log";
    storetest::writeBytes(file, "# head\nE\t1\t2\n" + std::string("E\thalf"));
    appendToDeviceLog(file, "# head\n", "S\tnew\n");
    EXPECT_EQ(storetest::readBytes(file), "# head\nE\t1\t2\nS\tnew\n");
}

TEST(DeviceLogTest, LinesReadBackAsWritten) {
    const SyncedEvent event{
        "0123456789abcdef0123456789abcdef", {}, "house", kNoon, StudySource::Flash, std::nullopt, true};
    const StarMark mark{"fedcba9876543210fedcba9876543210", {}, "cat", kNoon, true, unixSeconds(kNoon) * 1000 + 7};
    const auto known = [](std::string_view) { return true; };
    auto line = encodeLogLine(event);
    line.pop_back();
    const auto back = decodeLogLine(line, known);
    ASSERT_EQ(back.kind, DecodedLogLine::Kind::Event);
    EXPECT_EQ(back.event, event);
    line = encodeLogLine(mark);
    line.pop_back();
    EXPECT_EQ(decodeLogLine(line, known).star, mark);
}

TEST(DeviceLogTest, OnlyLogNamesOfADeviceIdBelongToADevice) {
    EXPECT_EQ(deviceOfLogName("lexivo-0123456789abcdef0123456789abcdef.log"), "0123456789abcdef0123456789abcdef");
    for (const char* name : {"lexivo-0123456789abcdef0123456789abcdef.log.tmp", "lexivo-../../etc.log",
                             "lexivo-0123456789ABCDEF0123456789ABCDEF.log", "lexivo-.log",
                             ".syncthing.lexivo-0123456789abcdef0123456789abcdef.log.tmp"})
        EXPECT_FALSE(deviceOfLogName(name)) << name;
}

TEST(DeviceLogTest, ConflictCopiesAreKnownByTheLogsNameAndTheirEnd) {
    const std::string device = "0123456789abcdef0123456789abcdef";
    for (const char* name : {"lexivo-0123456789abcdef0123456789abcdef.sync-conflict-20270104-101500-ABCDEFG.log",
                             "lexivo-0123456789abcdef0123456789abcdef (conflicted copy 2027-01-04).log",
                             "lexivo-0123456789abcdef0123456789abcdef(1).log"})
        EXPECT_EQ(deviceOfConflictCopy(name), device) << name;
    for (const char* name :
         {"lexivo-0123456789abcdef0123456789abcdef.log", "lexivo-0123456789abcdef0123456789abcdef0.log",
          "lexivo-0123456789abcdef0123456789abcdef.sync-conflict.log.tmp",
          "lexivo-0123456789ABCDEF0123456789abcdef (1).log"})
        EXPECT_FALSE(deviceOfConflictCopy(name)) << name;
}

TEST(SyncMigrationTest, EventsOfAnOlderStoreGetIdsFromTheirRowAndTheDevice) {
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    {
        auto store = storetest::openProgressStore(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->record({"house", kNoon, StudySource::Review, Grade::Good}));
    }
    {
        // Back to the layout before ids, as an older program left it.
        SqliteDatabase db(file, SqliteDatabase::Mode::ReadWrite);
        storetest::backToLayoutBeforeSync(db);
    }
    auto store = storetest::openProgressStore(file);
    ASSERT_TRUE(store);
    SyncLedger ledger(*store);
    const auto events = ledger.allEvents().value();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, store->deviceId().substr(16, 16) + "0000000000000001");
    EXPECT_EQ(events[0].device, store->deviceId());
}

// The ledger's calls answer with the store's failure instead of throwing it: another program
// holding the write lock gives a transient error in the store's words, and what a batch of an
// import would have brought is not half kept. A pass over the folder says it as the store's.
TEST(SyncLedgerEdge, AStoreHeldByAnotherProgramIsAnErrorAndKeepsNothing) {
    storetest::TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    auto store = storetest::openProgressStore(file, {.busyTimeoutMs = 50});
    ASSERT_TRUE(store);
    SqliteDatabase other(file, SqliteDatabase::Mode::ReadWrite);
    other.exec("BEGIN IMMEDIATE");

    SyncLedger ledger(*store);
    const Expected<int> added = ledger.addOwnWords({{"heldword", "palabra", false}}, kNoon);
    ASSERT_FALSE(added);
    EXPECT_TRUE(added.error().transient);
    EXPECT_NE(added.error().message.find("locked"), std::string::npos) << added.error().message;

    SyncLedger::Batches batches(ledger);
    EXPECT_FALSE(batches.merge({}, {},
                               {{"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef", "heldword",
                                 "palabra", kNoon, false}}));
    other.exec("ROLLBACK");
    EXPECT_FALSE(batches.merge({}, {}, {})) << "nothing more is merged after a piece that failed";
    EXPECT_FALSE(batches.commit()) << "all or none";
    EXPECT_TRUE(ledger.allOwnWords().value().empty());

    other.exec("BEGIN IMMEDIATE");
    std::filesystem::create_directories(dir.path() / "shared");
    const SyncReport report = FolderSync(*store, dir.path() / "shared").run();
    ASSERT_TRUE(report.problem);
    EXPECT_TRUE(report.problem->starts_with("the progress store: ")) << *report.problem;
    other.exec("ROLLBACK");
}

}  // namespace
}  // namespace lexivo
