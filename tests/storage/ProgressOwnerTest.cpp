// The progress store's one owner: answers that cannot reach the store at the end of a run are
// kept in the journal and taken in by the next opening (a lock held past the wait, a folder
// that cannot be written, a full disk, a read-only file system); the whole check runs after a
// fast opening and still finds a damaged file and says it; a store missing a table is mended
// when its events allow and set aside when they do not; a sync pass is one of the owner's
// commands and tells the screens when it took something in.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "storage/DeviceLog.h"
#include "storage/FolderSync.h"
#include "storage/ProgressJournal.h"
#include "storage/ProgressReader.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "storage/SyncIds.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using storetest::TempDir;

const WallTime kMorning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

// Another program holding the store's write lock (a connection of the test's own in a write
// transaction).
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) : db_(file, SqliteDatabase::Mode::ReadWrite) {
        db_.exec("BEGIN IMMEDIATE");
    }
    void release() {
        if (db_.inTransaction()) db_.exec("ROLLBACK");
    }

private:
    SqliteDatabase db_;
};

// A small file system of the test's own (tmpfs), for a full disk and a read-only folder; only
// where the test may mount one (root in a container that allows it), else the test is skipped.
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& at, const char* size) : at_(at) {
        std::filesystem::create_directories(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    bool setReadOnly(bool readOnly) {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }
    // Fills what is left of the disk.
    void fill() const {
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
    }
    void unfill() const { std::filesystem::remove(at_ / "filler"); }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

std::size_t keptEvents(const std::filesystem::path& file) {
    auto store = storetest::openProgressStore(file);
    return store ? store->events().size() : 0;
}

// What a blocked store looks like for one way of blocking it, and how it is unblocked.
struct Blocking {
    const char* name;
    // Makes the store at `file` unwritable; false when this machine cannot (the case is skipped).
    std::function<bool(const std::filesystem::path& file)> block;
    std::function<void(const std::filesystem::path& file)> unblock;
    bool journalBesideStore;   // else in the fallback folder: the store's own cannot be written
    std::size_t eventsBefore;  // what the store held before it was blocked
};

class AnswersAtQuit : public testing::TestWithParam<int> {
protected:
    static std::vector<Blocking> cases() {
        auto lock = std::make_shared<std::unique_ptr<LockHolder>>();
        auto disk = std::make_shared<std::unique_ptr<SmallDisk>>();
        const auto mountedStore = [disk](const std::filesystem::path& file) {
            *disk = std::make_unique<SmallDisk>(file.parent_path(), "512k");
            if (!(*disk)->mounted()) return false;
            auto store = storetest::openProgressStore(file);  // the file is there before the disk is full
            return store && store->record({"house", kMorning, StudySource::Quiz, Grade::Good});
        };
        return {
            {"a lock held past the wait at exit",
             [lock](const std::filesystem::path& file) {
                 std::filesystem::create_directories(file.parent_path());
                 if (!storetest::openProgressStore(file)) return false;
                 *lock = std::make_unique<LockHolder>(file);
                 return true;
             },
             [lock](const std::filesystem::path&) { (*lock)->release(); }, true, 0},
            {"a folder that cannot be made",  // a file stands where the folder should be
             [](const std::filesystem::path& file) {
                 storetest::writeBytes(file.parent_path(), "not a folder");
                 return true;
             },
             [](const std::filesystem::path& file) { std::filesystem::remove(file.parent_path()); }, false, 0},
            {"a full disk",
             [mountedStore, disk](const std::filesystem::path& file) {
                 if (!mountedStore(file)) return false;
                 (*disk)->fill();
                 return true;
             },
             [disk](const std::filesystem::path&) { (*disk)->unfill(); }, false, 1},
            {"a read-only folder",
             [mountedStore, disk](const std::filesystem::path& file) {
                 return mountedStore(file) && (*disk)->setReadOnly(true);
             },
             [disk](const std::filesystem::path&) { (*disk)->setReadOnly(false); }, false, 1},
        };
    }
};

TEST_P(AnswersAtQuit, AreKeptInTheJournalSaidAndTakenInByTheNextOpening) {
    const Blocking blocking = cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(blocking.name);
    TempDir dir;
    const auto file = dir.path() / "Documents" / ProgressStore::kFileName;
    const auto fallback = dir.path() / "state";
    if (!blocking.block(file)) GTEST_SKIP() << "this machine cannot make " << blocking.name;
    const std::size_t before = blocking.eventsBefore;
    const ProgressRecorder::Options options{.exitWait = std::chrono::milliseconds(300), .journalFallback = fallback};
    diag::ScopedCapture log;
    {
        ProgressRecorder recorder(file, fixedWallClock(kMorning), options);
        recorder.record("cat", StudySource::Review, Grade::Good);
        recorder.record("dog", StudySource::Review, Grade::Again);
        recorder.setStarred("dog", true);
        recorder.recordUndo("cat", StudySource::Review);
        recorder.stop();
        EXPECT_FALSE(recorder.writtenAtStop());
        ASSERT_TRUE(recorder.journalAtStop());
        const ProgressJournal journal(file, fallback);
        EXPECT_EQ(*recorder.journalAtStop(),
                  blocking.journalBesideStore ? journal.besideStore() : journal.inFallback());
        const std::string said = "3 answers and 1 other change could not be written to " + file.string();
        const auto lines = storetest::linesStartingWith(log.systemLogLines(), said);
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(log.systemLogLines());
        EXPECT_NE(lines[0].find("they are kept in " + recorder.journalAtStop()->string()), std::string::npos)
            << lines[0];
    }
    blocking.unblock(file);
    {
        ProgressRecorder next(file, fixedWallClock(kMorning + std::chrono::hours(1)), options);
        next.flush();
        EXPECT_EQ(next.starredWords(), (std::set<std::string, std::less<>>{"dog"}));
        next.stop();
        EXPECT_TRUE(next.writtenAtStop());
    }
    EXPECT_FALSE(ProgressJournal(file, fallback).any()) << "taken in, the journal goes";
    auto store = storetest::openProgressStore(file);
    ASSERT_TRUE(store);
    const auto events = store->events();
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(events[before].event.english, "cat");
    EXPECT_TRUE(events[before].undone) << "the undo came after it, in order";
    EXPECT_EQ(events[before + 1].event.english, "dog");
    EXPECT_EQ(store->starredWords(), (std::vector<std::string>{"dog"}));
}

INSTANTIATE_TEST_SUITE_P(ProgressOwner, AnswersAtQuit, testing::Range(0, 4));

TEST(ProgressJournal, LinesOfEveryKindComeBackAsWrittenAndDamagedOnesAreCounted) {
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    const ProgressJournal journal(file, dir.path() / "state");
    StudyEvent undo{"cat", kMorning, StudySource::Review, std::nullopt};
    undo.undoesLastGrade = true;
    undo.id = newSyncId();
    StudyEvent house{"house", kMorning, StudySource::Match, Grade::Hard};
    house.id = newSyncId();
    const std::vector<ProgressWrite> writes = {
        house,
        StudyEvent{"cat", kMorning, StudySource::Flash, std::nullopt, false, newSyncId()},
        undo,
        StarChange{"dog", false, kMorning, newSyncId()},
        NewWordOrderChoice{{"the", "of", "and"}},
    };
    ASSERT_TRUE(journal.keep(writes));
    ASSERT_TRUE(journal.keep({StudyEvent{"tree", kMorning, StudySource::Quiz, Grade::Easy}})) << "added after";
    std::ofstream(journal.besideStore(), std::ios::app)
        << "{\"kind\":\"event\",\"english\":\"x\"}\nnot json\n"
        << "{\"kind\":\"star\",\"english\":\"dog\",\"starred\":true,\"time\":1797242400,\"id\":\"DROP TABLE\"}\n"
        // as the first journals wrote them: no id
        << "{\"kind\":\"event\",\"english\":\"sun\",\"time\":1797242400,\"source\":\"quiz\",\"grade\":3}\n";
    std::size_t unreadable = 0;
    const auto read = journal.read(&unreadable);
    EXPECT_EQ(unreadable, 3u) << "a line cut short, one not JSON, an id not of ours";
    ASSERT_EQ(read.size(), writes.size() + 2);
    for (std::size_t i = 0; i < writes.size(); ++i)
        EXPECT_EQ(ProgressJournal::line(read[i]), ProgressJournal::line(writes[i])) << i;
    const auto& tree = std::get<StudyEvent>(read[writes.size()]);
    EXPECT_EQ(tree.id.size(), 32u) << "a write kept without an id is given one";
    const auto& sun = std::get<StudyEvent>(read[writes.size() + 1]);
    EXPECT_EQ(sun.english, "sun");
    EXPECT_EQ(sun.grade, Grade::Good);
    EXPECT_TRUE(sun.id.empty());
    ASSERT_TRUE(journal.keep({StudyEvent{"moon", kMorning, StudySource::Quiz, Grade::Easy}}));
    EXPECT_EQ(journal.read(&unreadable).size(), read.size() + 1);
    EXPECT_EQ(unreadable, 3u) << "a journal written again keeps the lines it cannot read, for a person to read";
}

// What a store holds of grades, undos and stars, for comparing two stores.
std::string heldByStore(const std::filesystem::path& file) {
    SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
    const std::string events = std::string("SELECT printf('%s %d %s %s %d %f', english, time, source, grade,") +
                               " undone, stability) FROM events ORDER BY time, uid";
    std::string held;
    for (const std::string& query :
         {events, std::string("SELECT english || ' ' || target FROM undos ORDER BY uid"),
          std::string("SELECT english || ' ' || starred FROM star_marks ORDER BY clock, uid"),
          std::string("SELECT english FROM starred ORDER BY english"),
          std::string("SELECT english || ' ' || reviews || ' ' || stability || ' ' || due"
                      " FROM words ORDER BY english")}) {
        auto rows = db.prepare(query);
        while (rows.step()) held += rows.columnText(0) + "\n";
        held += "--\n";
    }
    return held;
}

// The program may end between taking a journal in and removing it: the next opening takes the
// same journal in again, and must give the store it gave once.
TEST(ProgressJournal, TakenInTwiceGivesWhatItGivesOnce) {
    TempDir dir;
    StudyEvent undo{"cat", kMorning + std::chrono::seconds(2), StudySource::Review, std::nullopt};
    undo.undoesLastGrade = true;
    const std::vector<ProgressWrite> writes = {
        StudyEvent{"cat", kMorning, StudySource::Review, Grade::Good},
        StudyEvent{"cat", kMorning + std::chrono::seconds(1), StudySource::Review, Grade::Again},
        undo,
        StudyEvent{"dog", kMorning, StudySource::Review, Grade::Hard},
        StarChange{"dog", true, kMorning},
        StarChange{"dog", false, kMorning},
        StarChange{"cat", true, kMorning},
    };
    const auto kept = dir.path() / "kept.journal";
    {
        const ProgressJournal journal(dir.path() / ProgressStore::kFileName, dir.path() / "state");
        ASSERT_TRUE(journal.keep(writes));
        std::filesystem::rename(journal.besideStore(), kept);
    }
    const auto takeIn = [&](const std::string& name, int times) {
        const auto file = dir.path() / name / ProgressStore::kFileName;
        std::filesystem::create_directories(file.parent_path());
        const ProgressJournal journal(file, dir.path() / "state");
        for (int i = 0; i < times; ++i) {
            // Each time a new opening, as after a kill: the journal is there as it was.
            std::filesystem::copy_file(kept, journal.besideStore());
            auto store = storetest::openProgressStore(file);
            if (!store) return std::string();
            const auto taken = journal.takeInto(*store);
            EXPECT_TRUE(taken) << taken.error().message;
        }
        return heldByStore(file);
    };
    const std::string once = takeIn("once", 1);
    EXPECT_NE(once.find("cat 1797242401 review 1 1"), std::string::npos) << "the undo took back the second grade\n"
                                                                         << once;
    EXPECT_EQ(takeIn("twice", 2), once);
    EXPECT_EQ(takeIn("three times", 3), once);
}

// A store of many events with one page in its middle overwritten: the header and the layout
// read as they should, so the owner opens it at once; its whole check, after, finds the damage.
TEST(ProgressOwner, ADamagedPageIsFoundAfterAFastOpeningSetAsideAndSaid) {
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    const auto size = storetest::writeStoreWithADamagedPage(file, kMorning);
    ASSERT_GT(size, 0u);
    diag::ScopedCapture log;
    std::atomic<int> told = 0, changed = 0;
    ProgressRecorder recorder(file, fixedWallClock(kMorning));
    recorder.setSavingObserver([&told] { ++told; });
    recorder.setProgressObserver([&changed] { ++changed; });
    recorder.flush();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!recorder.wholeCheckDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(recorder.wholeCheckDone());
    const auto aside = recorder.setAsideFile();
    ASSERT_TRUE(aside) << testing::PrintToString(log.systemLogLines());
    EXPECT_TRUE(aside->filename().string().starts_with("progress.sqlite.unreadable-")) << *aside;
    EXPECT_EQ(std::filesystem::file_size(*aside), size) << "kept as it was";
    EXPECT_GE(told.load(), 1);
    EXPECT_GE(changed.load(), 1) << "the screens read again";
    recorder.record("house", StudySource::Quiz, Grade::Good);
    recorder.flush();
    EXPECT_EQ(keptEvents(file), 1u) << "the new store takes what follows";
}

// A run that ends at once (a screenshot) still writes what it recorded, whatever its check was at.
TEST(ProgressOwner, AStopRightAfterTheStartWritesEverything) {
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    ASSERT_TRUE(storetest::openProgressStore(file));
    ProgressRecorder recorder(file, fixedWallClock(kMorning));
    recorder.record("house", StudySource::Quiz, Grade::Good);
    recorder.stop();
    EXPECT_TRUE(recorder.writtenAtStop());
    EXPECT_EQ(keptEvents(file), 1u);
}

struct LostTable {
    const char* table;
    bool mended;  // else the file is set aside
};

class MissingTable : public testing::TestWithParam<LostTable> {};

TEST_P(MissingTable, IsMendedFromTheEventsOrTheFileIsSetAside) {
    const LostTable lost = GetParam();
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    std::vector<StudiedWord> words;
    {
        auto store = storetest::openProgressStore(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->record({"house", kMorning, StudySource::Review, Grade::Good}));
        ASSERT_TRUE(store->record({"house", kMorning + std::chrono::days(2), StudySource::Review, Grade::Hard}));
        ASSERT_TRUE(store->record({"cat", kMorning, StudySource::Review, Grade::Again}));
        ASSERT_TRUE(store->setStarred("cat", true, kMorning));
        ASSERT_TRUE(store->setStarred("house", true, kMorning));
        ASSERT_TRUE(store->setStarred("house", false, kMorning + std::chrono::seconds(5)));
        words = store->words();
    }
    {
        SqliteDatabase db(file, SqliteDatabase::Mode::ReadWrite);
        db.exec(std::string("DROP TABLE ") + lost.table);
    }
    diag::ScopedCapture log;
    auto store = storetest::openProgressStore(file);
    ASSERT_TRUE(store);
    if (!lost.mended) {
        EXPECT_TRUE(store->setAsideFile()) << "set aside like a damaged file";
        EXPECT_TRUE(store->words().empty());
        return;
    }
    EXPECT_FALSE(store->setAsideFile());
    EXPECT_EQ(store->words().size(), words.size());
    for (std::size_t i = 0; i < words.size() && i < store->words().size(); ++i) {
        EXPECT_EQ(store->words()[i].english, words[i].english);
        EXPECT_EQ(store->words()[i].memory.due, words[i].memory.due) << words[i].english;
        EXPECT_EQ(store->words()[i].memory.reviews, words[i].memory.reviews) << words[i].english;
    }
    EXPECT_EQ(store->starredWords(), (std::vector<std::string>{"cat"}));
    EXPECT_TRUE(store->record({"dog", kMorning, StudySource::Review, Grade::Good})) << "grades work again";
    EXPECT_FALSE(store->deviceId().empty());
    EXPECT_EQ(storetest::linesStartingWith(log.systemLogLines(), "Mended the progress store").size(), 1u)
        << testing::PrintToString(log.systemLogLines());
}

INSTANTIATE_TEST_SUITE_P(ProgressOwner, MissingTable,
                         testing::Values(LostTable{"words", true}, LostTable{"starred", true},
                                         LostTable{"device", true}, LostTable{"new_word_order", true},
                                         LostTable{"events", false}),
                         [](const testing::TestParamInfo<LostTable>& lost) { return std::string(lost.param.table); });

// Another machine's grades come through the owner's sync pass: the screens are told, and what
// they read then has them.
TEST(ProgressOwner, ASyncPassThatTakesSomethingInTellsTheScreens) {
    TempDir dir;
    const auto folder = dir.path() / "shared";
    std::filesystem::create_directories(folder);
    {
        auto other = storetest::openProgressStore(dir.path() / "other.sqlite");
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->record({"house", kMorning, StudySource::Review, Grade::Good}));
        ASSERT_TRUE(other->setStarred("house", true, kMorning));
        ASSERT_FALSE(FolderSync(*other, folder).run().problem);
    }
    const auto file = dir.path() / "Documents" / ProgressStore::kFileName;
    std::atomic<int> changed = 0;
    ProgressRecorder recorder(file, fixedWallClock(kMorning));
    recorder.setProgressObserver([&changed] { ++changed; });
    recorder.syncThrough(folder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (changed == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(changed.load(), 1);
    EXPECT_EQ(recorder.starredWords(), (std::set<std::string, std::less<>>{"house"}));
    recorder.requestSync();  // nothing new: nobody is told
    recorder.record("cat", StudySource::Review, Grade::Good);
    recorder.stop();
    EXPECT_EQ(changed.load(), 1);
    EXPECT_EQ(keptEvents(file), 2u);
    // The last pass at the stop took this machine's grade to its log.
    std::size_t logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (deviceOfLogName(entry.path().filename().string())) ++logs;
    EXPECT_EQ(logs, 2u);
}

}  // namespace
}  // namespace lexivo

namespace lexivo {
namespace {

// A grade dated a month after the machine's clock (another machine's clock far ahead) is kept
// with its date, counted, and schedules its word from a day after the clock; one dated within
// the day schedules from its own time.
TEST(ProgressOwner, AGradeFromFarAheadIsKeptButDoesNotSendItsWordIntoTheFarFuture) {
    TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    auto store = storetest::openProgressStore(file, {.clock = fixedWallClock(kMorning)});
    ASSERT_TRUE(store);
    const WallTime farAhead = kMorning + std::chrono::days(30);
    const WallTime soon = kMorning + std::chrono::hours(3);
    ASSERT_TRUE(store->record({"house", farAhead, StudySource::Review, Grade::Good}));
    ASSERT_TRUE(store->record({"cat", soon, StudySource::Review, Grade::Good}));
    // An earlier grade of the far word replays it: the far one still schedules from a day ahead.
    ASSERT_TRUE(store->record({"house", kMorning - std::chrono::hours(1), StudySource::Review, Grade::Again}));
    const FsrsScheduler scheduler;
    const WordMemory cat = scheduler.review({}, Grade::Good, soon);
    EXPECT_EQ(store->word("cat")->due, cat.due) << "within the day: its own time";
    const WordMemory house = scheduler.review(scheduler.review({}, Grade::Again, kMorning - std::chrono::hours(1)),
                                              Grade::Good, kMorning + std::chrono::days(1));
    EXPECT_EQ(store->word("house")->due, house.due);
    EXPECT_LT(*store->word("house")->due, farAhead);
    EXPECT_EQ(store->events().back().event.time, farAhead) << "kept with its own date";
    EXPECT_EQ(store->eventsAheadOf(kMorning), 1);
    EXPECT_EQ(store->eventsAheadOf(farAhead), 0) << "once its day has come it is an event like any other";

    const auto reading = ProgressReader::read(file, kMorning);
    ASSERT_TRUE(reading) << reading.error().message;
    EXPECT_EQ(reading->eventsAhead, 1) << "what stats says";
}

}  // namespace
}  // namespace lexivo
