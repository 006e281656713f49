// Machines that sync through a folder end with the same progress whatever the sync engine and
// the learner do to the files: an old copy of a log put back, a flipped byte, logs listed in
// either order, a data folder copied or restored from a backup, a history imported, stars
// toggled within a second or on clocks days apart, grades in the same second, a forged undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "storage/DeviceLog.h"
#include "storage/FolderSync.h"
#include "storage/ProgressStore.h"
#include "storage/SyncLedger.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::seconds;
using storetest::TempDir;

const WallTime kNoon = wallTimeFromUnix(1797249600);  // 2026-12-14 12:00 UTC

class SyncConvergenceTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder()); }

    std::filesystem::path folder() const { return dir_.path() / "shared"; }
    std::filesystem::path storeFile(int machine) const {
        return dir_.path() / ("machine" + std::to_string(machine)) / ProgressStore::kFileName;
    }

    void machines(int count) {
        for (int i = 0; i < count; ++i) {
            std::filesystem::create_directories(storeFile(i).parent_path());
            stores_.push_back(storetest::openProgressStore(storeFile(i)));
        }
    }
    ProgressStore& at(int machine) { return *stores_.at(static_cast<std::size_t>(machine)); }
    void close(int machine) { stores_.at(static_cast<std::size_t>(machine)).reset(); }
    void reopen(int machine) {
        stores_.at(static_cast<std::size_t>(machine)) = storetest::openProgressStore(storeFile(machine));
    }

    void grade(int machine, const std::string& english, WallTime time, Grade g = Grade::Good) {
        ASSERT_TRUE(at(machine).record({english, time, StudySource::Review, g}));
    }
    void undo(int machine, const std::string& english, WallTime time) {
        StudyEvent event{english, time, StudySource::Review, std::nullopt};
        event.undoesLastGrade = true;
        ASSERT_TRUE(at(machine).record(event));
    }
    SyncReport sync(int machine) {
        auto report = FolderSync(at(machine), folder()).run();
        EXPECT_FALSE(report.problem) << *report.problem;
        return report;
    }
    void syncAll(int rounds = 2) {
        for (int round = 0; round < rounds; ++round)
            for (std::size_t m = 0; m < stores_.size(); ++m) sync(static_cast<int>(m));
    }
    std::filesystem::path logOf(int machine) { return folder() / deviceLogName(at(machine).deviceId()); }

    std::set<std::string> eventIds(int machine) {
        std::set<std::string> ids;
        const auto events = SyncLedger(at(machine)).allEvents().value();
        for (const auto& event : events) ids.insert(event.id);
        return ids;
    }
    // What `stats` and `export` show of a machine: every event (undone marked), star and memory.
    void expectSame(int a, int b) {
        EXPECT_EQ(SyncLedger(at(a)).allEvents().value(), SyncLedger(at(b)).allEvents().value()) << a << " and " << b;
        EXPECT_EQ(at(a).starredWords(), at(b).starredWords()) << a << " and " << b;
        const auto wordsA = at(a).words();
        const auto wordsB = at(b).words();
        ASSERT_EQ(wordsA.size(), wordsB.size());
        for (std::size_t i = 0; i < wordsA.size(); ++i)
            EXPECT_TRUE(wordsA[i].english == wordsB[i].english && wordsA[i].memory == wordsB[i].memory)
                << wordsA[i].english;
    }

    TempDir dir_;
    std::vector<std::unique_ptr<ProgressStore>> stores_;
};

TEST_F(SyncConvergenceTest, AnOlderCopyOfALogPutBackIsReadAgainAndNothingIsLost) {
    machines(2);
    for (int i = 0; i < 3; ++i) grade(0, "house", kNoon + days(i));
    sync(0), sync(1);
    const std::string older = storetest::readBytes(logOf(0));
    for (int i = 3; i < 6; ++i) grade(0, "cat", kNoon + days(i));
    sync(0), sync(1);
    // The engine resolves a conflict with the older copy; the machine studies on and syncs.
    storetest::writeBytes(logOf(0), older);
    grade(0, "dog", kNoon + days(7));
    sync(0), sync(1);
    EXPECT_EQ(eventIds(1).size(), 7u);
    EXPECT_EQ(eventIds(1), eventIds(0));
    expectSame(0, 1);
}

TEST_F(SyncConvergenceTest, AFlippedByteCostsOneLineUntilTheGoodCopyComesBack) {
    machines(2);
    for (int i = 0; i < 10; ++i) grade(0, i % 2 ? "house" : "cat", kNoon + hours(i));
    sync(0);
    const std::string good = storetest::readBytes(logOf(0));
    std::string spoilt = good;
    const auto third = spoilt.find('\n', spoilt.find('\n', spoilt.find('\n') + 1) + 1) + 5;
    spoilt[third] = static_cast<char>(spoilt[third] ^ 0x20);
    storetest::writeBytes(logOf(0), spoilt);
    diag::ScopedCapture capture;
    sync(1);
    EXPECT_EQ(eventIds(1).size(), 9u) << "every line but the damaged one";
    storetest::writeBytes(logOf(0), good);  // the engine's next copy
    grade(0, "dog", kNoon + hours(20));
    sync(0), sync(1);
    EXPECT_EQ(eventIds(1), eventIds(0));
    expectSame(0, 1);
}

// A grade of an own word that only another machine's log brings. Each case has a word of its
// own: the words a run knows are the whole process's, and a word known before would hide the
// fault. The logs are written, and named, in the order the case lists them.
TEST_F(SyncConvergenceTest, AGradeOfAnOwnWordIsTakenWhicheverLogIsListedFirst) {
    const std::string low(32, '0');
    const std::string high(32, 'f');
    struct Case {
        const char* english;
        bool wordFirst;
    };
    for (const auto& c : {Case{"orderwordfirst", true}, Case{"ordergradefirst", false}}) {
        stores_.clear();
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(folder());
        machines(1);
        const std::string wordLine =
            encodeLogLine(OwnWordMark{"1000000000000000000000000000000a", {}, c.english, "palabra", kNoon, false});
        const std::string gradeLine = encodeLogLine(SyncedEvent{"2000000000000000000000000000000b",
                                                                {},
                                                                c.english,
                                                                kNoon + hours(1),
                                                                StudySource::Review,
                                                                Grade::Good,
                                                                false});
        const auto& [first, second] = c.wordFirst ? std::pair(wordLine, gradeLine) : std::pair(gradeLine, wordLine);
        storetest::writeBytes(folder() / deviceLogName(low), logHeaderLine(low) + first);
        storetest::writeBytes(folder() / deviceLogName(high), logHeaderLine(high) + second);
        sync(0), sync(0);
        const auto memory = at(0).word(c.english);
        ASSERT_TRUE(memory) << c.english;
        EXPECT_EQ(memory->reviews, 1) << c.english;
    }
}

TEST_F(SyncConvergenceTest, ACopiedDataFolderTakesANewDeviceIdAndBothTakeTheOthersReviews) {
    machines(1);
    grade(0, "house", kNoon);
    sync(0);
    close(0);
    std::filesystem::create_directories(storeFile(1).parent_path());
    std::filesystem::copy_file(storeFile(0), storeFile(1));
    reopen(0);
    stores_.push_back(storetest::openProgressStore(storeFile(1)));
    ASSERT_EQ(at(0).deviceId(), at(1).deviceId());
    grade(0, "cat", kNoon + hours(1));
    grade(1, "dog", kNoon + hours(2));
    diag::ScopedCapture capture;
    syncAll();
    EXPECT_NE(at(0).deviceId(), at(1).deviceId());
    EXPECT_EQ(eventIds(0).size(), 3u);
    EXPECT_EQ(eventIds(1), eventIds(0));
    expectSame(0, 1);
    const auto lines = capture.systemLogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("copied data folder") != std::string::npos; }),
              1);
}

TEST_F(SyncConvergenceTest, AnImportedHistoryReachesTheOtherMachines) {
    machines(3);
    grade(2, "house", kNoon);  // a machine that never syncs: its history is moved by hand
    grade(2, "cat", kNoon + hours(1));
    undo(2, "cat", kNoon + hours(2));
    ASSERT_TRUE(at(2).setStarred("dog", true, kNoon));
    SyncLedger from(at(2));
    SyncLedger(at(0)).merge(from.allEvents().value(), from.allMarks().value(), from.allOwnWords().value());
    sync(0), sync(1);
    EXPECT_EQ(eventIds(1), eventIds(2));
    EXPECT_EQ(SyncLedger(at(1)).allEvents().value(), SyncLedger(at(2)).allEvents().value());
    EXPECT_EQ(at(1).starredWords(), std::vector<std::string>{"dog"});
    expectSame(0, 1);
}

TEST_F(SyncConvergenceTest, ADataFolderRestoredFromABackupGetsItsLaterReviewsBackFromItsLog) {
    machines(1);
    grade(0, "house", kNoon);
    sync(0);
    close(0);
    const auto backup = dir_.path() / "backup.sqlite";
    std::filesystem::copy_file(storeFile(0), backup);
    reopen(0);
    grade(0, "cat", kNoon + hours(1));
    undo(0, "cat", kNoon + hours(2));
    grade(0, "dog", kNoon + hours(3));
    sync(0);
    const auto before = SyncLedger(at(0)).allEvents().value();
    const auto undos = SyncLedger(at(0)).allUndos().value();
    ASSERT_EQ(undos.size(), 1u);
    close(0);
    std::filesystem::copy_file(backup, storeFile(0), std::filesystem::copy_options::overwrite_existing);
    reopen(0);
    ASSERT_EQ(eventIds(0).size(), 1u);
    sync(0);
    EXPECT_EQ(SyncLedger(at(0)).allEvents().value(), before);
    EXPECT_EQ(SyncLedger(at(0)).allUndos().value(), undos) << "the undo, an event of its own, comes back too";
}

TEST_F(SyncConvergenceTest, StarsToggledWithinOneSecondEndTheSameEverywhere) {
    machines(2);
    // Ten toggles pairs: each time the last toggle of the second must decide on both machines.
    const std::vector<std::string> words = {"house", "cat", "dog", "water", "time",
                                            "year",  "day", "man", "thing", "woman"};
    for (const auto& english : words) {
        ASSERT_TRUE(at(0).setStarred(english, true, kNoon));
        ASSERT_TRUE(at(0).setStarred(english, false, kNoon));
    }
    ASSERT_TRUE(at(0).setStarred("life", false, kNoon));
    ASSERT_TRUE(at(0).setStarred("life", true, kNoon));
    syncAll();
    EXPECT_EQ(at(0).starredWords(), std::vector<std::string>{"life"});
    EXPECT_EQ(at(1).starredWords(), std::vector<std::string>{"life"});
}

TEST_F(SyncConvergenceTest, AStarFromAClockDaysAheadDoesNotOutlastALaterUnstar) {
    machines(2);
    ASSERT_TRUE(at(1).setStarred("house", true, kNoon + days(3)));  // machine 1's clock runs ahead
    syncAll();
    ASSERT_EQ(at(0).starredWords(), std::vector<std::string>{"house"});
    ASSERT_TRUE(at(0).setStarred("house", false, kNoon + hours(1)));  // after it, by machine 0's clock
    syncAll();
    EXPECT_TRUE(at(0).starredWords().empty());
    EXPECT_TRUE(at(1).starredWords().empty());
}

TEST_F(SyncConvergenceTest, GradesInOneSecondAreOrderedAlikeOnEveryMachine) {
    machines(2);
    // Each machine writes its own grade first: the row numbers disagree, the order must not.
    for (int i = 0; i < 8; ++i) {
        const std::string english = i % 2 ? "house" : "cat";
        grade(0, english, kNoon + days(i), Grade::Again);
        grade(1, english, kNoon + days(i), Grade::Easy);
    }
    syncAll();
    const auto a = at(0).reviews();
    const auto b = at(1).reviews();
    ASSERT_EQ(a.size(), 16u);
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i].english == b[i].english && a[i].time == b[i].time && a[i].grade == b[i].grade) << i;
    const auto dayA = at(0).gradedBetween(kNoon, kNoon + days(8));
    const auto dayB = at(1).gradedBetween(kNoon, kNoon + days(8));
    ASSERT_EQ(dayA.size(), dayB.size());
    for (std::size_t i = 0; i < dayA.size(); ++i) EXPECT_TRUE(dayA[i].grade == dayB[i].grade) << i;
    expectSame(0, 1);
}

TEST_F(SyncConvergenceTest, AConflictCopyAnEngineLeftIsReadLikeALogByItsIds) {
    machines(1);
    const std::string device(32, 'c');
    auto line = [&](int n, const char* english) {
        char id[33];
        std::snprintf(id, sizeof id, "%032x", n);
        return encodeLogLine(SyncedEvent{id, {}, english, kNoon + hours(n), StudySource::Review, Grade::Good, false});
    };
    storetest::writeBytes(folder() / deviceLogName(device), logHeaderLine(device) + line(1, "house"));
    // The version the engine did not keep: the same start, and a grade only it holds.
    storetest::writeBytes(folder() / ("lexivo-" + device + ".sync-conflict-20270104-101500-ABCDEFG.log"),
                          logHeaderLine(device) + line(1, "house") + line(2, "cat"));
    EXPECT_EQ(sync(0).merged.taken, 2);
    EXPECT_EQ(sync(0).merged.taken, 0);
    const auto events = SyncLedger(at(0)).allEvents().value();
    for (const auto& event : events) EXPECT_EQ(event.device, device) << event.english;
}

// A log line that names another word's grade as the one it takes back.
class ForgedUndoTest : public SyncConvergenceTest,
                       public testing::WithParamInterface<std::string (*)(const SyncedEvent&)> {};

TEST_P(ForgedUndoTest, IsRefusedAndTheGradeStays) {
    machines(2);
    grade(0, "house", kNoon);
    grade(0, "cat", kNoon + hours(1));
    sync(0), sync(1);
    SyncedEvent house;
    const auto events = SyncLedger(at(1)).allEvents().value();
    for (const auto& event : events)
        if (event.english == "house") house = event;
    const std::string other(32, 'e');
    storetest::writeBytes(folder() / deviceLogName(other), logHeaderLine(other) + GetParam()(house));
    sync(1);
    const auto after = SyncLedger(at(1)).allEvents().value();
    for (const auto& event : after) EXPECT_FALSE(event.undone) << event.english;
    EXPECT_EQ(at(1).word("house")->reviews, 1);
    EXPECT_EQ(at(1).word("cat")->reviews, 1);
    expectSame(0, 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, ForgedUndoTest,
                         testing::Values(
                             // An older log's form: the grade's line again, undone, under another word.
                             +[](const SyncedEvent& house) {
                                 SyncedEvent forged = house;
                                 forged.device.clear();  // the log's own line
                                 forged.english = "cat";
                                 forged.undone = true;
                                 return encodeLogLine(forged);
                             },
                             // The grade's own word, but from a machine that did not make it.
                             +[](const SyncedEvent& house) {
                                 SyncedEvent forged = house;
                                 forged.device.clear();
                                 forged.undone = true;
                                 return encodeLogLine(forged);
                             }));

}  // namespace
}  // namespace lexivo
