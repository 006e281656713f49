// Machines in step whatever the sync engine does: several machines review, star, take grades
// back and import histories on clocks days apart, while an engine between their folders copies
// the logs late, in any order, as old copies (to the others and back to their owner), with a
// flipped byte, cut short, or beside conflict copies. After passes with the engine settled,
// every machine's `lexivo stats --json` and `lexivo export --json` are equal, and every event
// any machine made is in each of them. Seeded: a failing seed fails the same way again.
#include "tests/e2e/LexivoProcess.h"

#include <map>
#include <random>
#include <set>

#include "storage/DataPaths.h"
#include "storage/DeviceLog.h"
#include "storage/FolderSync.h"
#include "storage/ProgressStore.h"
#include "storage/SyncLedger.h"

using namespace lexivo;
using namespace lexivo::e2e;

namespace {

// Passed to every command at the end, so no run falls back on a moment of its own and `stats`
// output can be compared byte for byte between machines.
constexpr const char* kNow = "LEXIVO_NOW=2026-12-20T10:00:00Z";
const WallTime kStart = wallTimeFromUnix(1797249600);  // 2026-12-14 12:00 UTC
// Shared by the machines and the outside history, so the same word is often graded in several
// places and the merge has real overlaps to settle.
const std::vector<std::string> kWords = {"house", "cat", "dog", "water", "time", "year"};
constexpr const char* kOwnWord = "propertyword";

// One simulated computer. `data` holds its private store, `folder` is its own copy of the synced
// folder; nothing passes between two machines' folders unless the engine methods below copy it.
// `clock` is handed to every event explicitly, so real time plays no part in what is recorded.
struct Machine {
    fs::path data;
    fs::path folder;
    std::unique_ptr<ProgressStore> store;
    WallTime clock;
};

// Plays both sides of the syncing. `study` and `importHistory` change a machine's store, `sync`
// runs the real FolderSync between that store and its folder and remembers the log it left, and
// `engineStep` and `engineSettles` carry remembered logs between folders. The engine works only
// from `versions_`, never from a folder's current content, so a copy spoilt in one folder does not
// spread to the others.
class SyncProperty : public LexivoProcessTest {
protected:
    void makeMachines(int count) {
        // Machine 1 runs three days ahead of machine 0 and machine 2 two days behind, so an event
        // made later in the test can carry an earlier time than one already synced.
        const WallTime clocks[] = {kStart, kStart + std::chrono::days(3), kStart - std::chrono::days(2),
                                   kStart + std::chrono::hours(5)};
        for (int i = 0; i < count; ++i) {
            Machine m;
            const std::string n = std::to_string(i);
            m.data = dir / "machine";
            // `+=` appends to the last path component where `/` would start a new one: machine 0
            // lives in "machine0", not "machine/0".
            m.data += n;
            m.folder = dir / "folder";
            m.folder += n;
            fs::create_directories(m.folder);
            // The same layout the program derives from `--data-dir`, so the commands run at the
            // end open the very stores filled here.
            const auto documents = DataPaths::underDataDirectory(m.data).documentsDirectory;
            fs::create_directories(documents);
            m.store = ProgressStore::open(documents / ProgressStore::kFileName).value();
            m.clock = clocks[i % 4];
            machines_.push_back(std::move(m));
        }
    }

    std::mt19937& random() { return random_; }
    // Uniform in 0 to n - 1. n must be at least 1, since an empty range is undefined for the
    // distribution; callers check for emptiness or add one first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string deviceOf(int m) { return machines_[static_cast<std::size_t>(m)].store->deviceId(); }

    void sync(int m) {
        auto& machine = machines_[static_cast<std::size_t>(m)];
        const auto report = FolderSync(*machine.store, machine.folder).run();
        ASSERT_FALSE(report.problem) << *report.problem;
        damaged_ += report.damaged;
        const auto own = machine.folder / deviceLogName(deviceOf(m));
        // Recorded after each sync, so the last entry is the log as its owner last wrote it and
        // the earlier ones are the stale copies an engine might still hold. A device has an entry
        // here only once it has a log, so no list in the map is empty.
        if (fs::exists(own)) versions_[deviceOf(m)].push_back(readFile(own));
    }

    // The engine copies one log (a machine's own file as its owner last left it) somewhere.
    void engineStep() {
        if (versions_.empty()) return;
        auto log = versions_.begin();
        std::advance(log, pick(static_cast<int>(versions_.size())));
        const auto& [device, versions] = *log;
        const std::string& latest = versions.back();
        // Drawn from all versions, the latest included, so with a single version "older" and
        // "latest" are the same bytes.
        const std::string& older = versions[static_cast<std::size_t>(pick(static_cast<int>(versions.size())))];
        // The search ends because every key in `versions_` came from a machine in `machines_`; the
        // two must be cleared together.
        int owner = 0;
        while (deviceOf(owner) != device) ++owner;
        int to = pick(static_cast<int>(machines_.size()));
        const fs::path file = machines_[static_cast<std::size_t>(to)].folder / deviceLogName(device);
        switch (pick(7)) {
            case 0:  // late: nothing this time
                break;
            case 1:  // an older copy, to the owner too
                // No check for the owner here: its own log may go back to an earlier state, and
                // its next sync has to cope with that.
                storetestWrite(file, older);
                break;
            case 2: {  // one flipped byte
                // Only other machines' copies are spoilt. The check for empty also keeps `pick`
                // from being called with 0.
                if (to == owner || latest.empty()) break;
                std::string spoilt = latest;
                // XOR with 0x04 changes a single bit and keeps the length: 'a' (0x61) becomes 'e'
                // (0x65), which still looks like text.
                spoilt[static_cast<std::size_t>(pick(static_cast<int>(spoilt.size())))] ^= 0x04;
                storetestWrite(file, spoilt);
                break;
            }
            case 3:  // cut short, mid-line
                if (to == owner) break;
                // The length kept runs from 0 to the full size, hence the + 1: a log of 100 bytes
                // can end up empty, cut anywhere, or whole.
                storetestWrite(file,
                               latest.substr(0, static_cast<std::size_t>(pick(static_cast<int>(latest.size()) + 1))));
                break;
            case 4:  // a conflict copy beside the log
            {
                std::string name = "lexivo-";
                // The counter gives each conflict copy its own name, so they pile up in a folder
                // instead of replacing one another. The owner's folder can get them too.
                name.append(device).append(".sync-conflict-").append(std::to_string(++conflicts_)).append(".log");
                storetestWrite(file.parent_path() / name, older);
            }
                // The proper log is delivered as well, so both files lie side by side. With the
                // two values left to `default`, three draws in seven bring the latest log.
                [[fallthrough]];
            default:
                if (to != owner) storetestWrite(file, latest);
        }
    }

    // Every machine's log, as its owner has it, copied to every other folder.
    void engineSettles() {
        // The owner's folder is skipped, as its own file is the source. Spoilt and stale copies
        // under the proper name are overwritten; conflict copies stay and must do no harm.
        for (const auto& [device, versions] : versions_)
            for (auto& machine : machines_)
                if (machine.store->deviceId() != device)
                    storetestWrite(machine.folder / deviceLogName(device), versions.back());
    }

    static void storetestWrite(const fs::path& file, const std::string& bytes) {
        // The temporary stream is destroyed at the end of the statement, so the bytes are flushed
        // and the file closed before a sync can read it. Binary mode keeps them exactly as given.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    void study(int m) {
        auto& machine = machines_[static_cast<std::size_t>(m)];
        // Mostly within the same second or the next, sometimes hours later.
        machine.clock += std::chrono::seconds(pick(3)) + std::chrono::hours(pick(4) == 0 ? pick(30) : 0);
        std::vector<std::string> words = kWords;
        // Read afresh each time: the own word is added on machine 0 only, and another machine can
        // study it only after a sync has brought it over.
        const auto ownWords = SyncLedger(*machine.store).allOwnWords().value();
        for (const auto& own : ownWords) words.push_back(own.english);
        const std::string english = words[static_cast<std::size_t>(pick(static_cast<int>(words.size())))];
        switch (pick(10)) {
            case 0:
            case 1: {
                const auto starred = machine.store->starredWords();
                // Stars are toggled from what this machine knows now, so two machines out of step
                // can make opposite marks for one word.
                const bool is = std::find(starred.begin(), starred.end(), english) != starred.end();
                ASSERT_TRUE(machine.store->setStarred(english, !is, machine.clock));
                break;
            }
            case 2: {
                // An undo is an event without a grade. The word is drawn at random, so it may have
                // no grade to take back, and recording it must succeed even then.
                StudyEvent undo{english, machine.clock, StudySource::Review, std::nullopt};
                undo.undoesLastGrade = true;
                ASSERT_TRUE(machine.store->record(undo));
                break;
            }
            case 3: importHistory(machine); break;
            default: {
                const auto source = pick(4) == 0 ? StudySource::Quiz : StudySource::Review;
                const auto grade = gradeFromValue(1 + pick(4));
                ASSERT_TRUE(machine.store->record({english, machine.clock, source, grade}));
            }
        }
    }

    // A history made on a machine that never syncs, moved by hand (`import --json`).
    void importHistory(Machine& machine) {
        // One outside store serves all machines and keeps growing, so each import brings its whole
        // history again; events a machine already has must not count twice.
        if (!outside_) {
            fs::create_directories(dir / "outside");
            outside_ = ProgressStore::open(dir / "outside" / ProgressStore::kFileName).value();
        }
        outsideClock_ += std::chrono::seconds(1 + pick(2));
        const std::string english = kWords[static_cast<std::size_t>(pick(static_cast<int>(kWords.size())))];
        ASSERT_TRUE(outside_->record({english, outsideClock_, StudySource::Review, gradeFromValue(1 + pick(4))}));
        if (pick(3) == 0) {
            // Carries the same time as the grade it takes back, so time alone cannot tell which
            // came first.
            StudyEvent undo{english, outsideClock_, StudySource::Review, std::nullopt};
            undo.undoesLastGrade = true;
            ASSERT_TRUE(outside_->record(undo));
        }
        if (pick(2) == 0) {
            ASSERT_TRUE(outside_->setStarred(english, pick(2) == 0, outsideClock_));
        }
        SyncLedger from(*outside_);
        SyncLedger(*machine.store).merge(from.allEvents().value(), from.allMarks().value(), from.allOwnWords().value());
    }

    std::set<std::string> eventIds(ProgressStore& store) {
        std::set<std::string> ids;
        const auto events = SyncLedger(store).allEvents().value();
        for (const auto& event : events) ids.insert(event.id);
        return ids;
    }

    std::mt19937 random_;
    std::vector<Machine> machines_;
    std::map<std::string, std::vector<std::string>> versions_;
    std::unique_ptr<ProgressStore> outside_;
    WallTime outsideClock_ = kStart - std::chrono::days(30);
    int conflicts_ = 0;
    int damaged_ = 0;
};

TEST_F(SyncProperty, EveryMachineEndsWithTheSameStatsAndHistoryWhateverTheEngineDid) {
    // The machine count follows from the seed: 2 + seed % 3 gives 3, 4, 2 and 3 machines for seeds
    // 1 to 4.
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_.seed(seed);
        // The stores are destroyed before the directory they live in is removed and the next seed
        // starts from nothing.
        machines_.clear();
        versions_.clear();
        outside_.reset();
        damaged_ = 0;
        conflicts_ = 0;
        fs::remove_all(dir);
        fs::create_directories(dir);
        makeMachines(2 + static_cast<int>(seed % 3));
        const int count = static_cast<int>(machines_.size());
        ASSERT_EQ(SyncLedger(*machines_[0].store).addOwnWords({{kOwnWord, "palabra", false}}, kStart), 1);
        for (int step = 0; step < 120; ++step) {
            // About half the steps are study, a quarter syncs and a quarter engine moves, so
            // changes pile up between syncs.
            switch (pick(4)) {
                case 0: sync(pick(count)); break;
                case 1: engineStep(); break;
                default: study(pick(count));
            }
            // An ASSERT inside a helper leaves only that helper, so the loop has to look for the
            // failure itself.
            if (HasFatalFailure()) return;
        }
        std::set<std::string> made;
        for (auto& machine : machines_)
            for (const auto& id : eventIds(*machine.store)) made.insert(id);
        // The outside store is counted too; otherwise an event lost while importing would be
        // missing from both sides of the comparison and go unnoticed.
        if (outside_)
            for (const auto& id : eventIds(*outside_)) made.insert(id);
        // The first round replaces whatever the engine left with each owner's latest log, the
        // second lets every machine read those, and the third passes on what the second changed.
        for (int round = 0; round < 3; ++round) {
            for (int m = 0; m < count; ++m) sync(m);
            engineSettles();
        }
        // Beside what the commands print: the stars that stand and every word's memory.
        const auto firstEvents = SyncLedger(*machines_[0].store).allEvents().value();
        const auto firstStarred = machines_[0].store->starredWords();
        const auto firstWords = machines_[0].store->words();
        for (auto& machine : machines_) {
            // Equality works both ways: an event that was lost fails, and so does one that nobody
            // made, such as one read from a spoilt line.
            EXPECT_EQ(eventIds(*machine.store), made);
            EXPECT_EQ(SyncLedger(*machine.store).allEvents().value(), firstEvents);
            EXPECT_EQ(SyncLedger(*machine.store).allUndos().value(),
                      SyncLedger(*machines_[0].store).allUndos().value());
            EXPECT_EQ(machine.store->starredWords(), firstStarred);
            const auto words = machine.store->words();
            // Fatal because the loop below indexes both lists by the same position.
            ASSERT_EQ(words.size(), firstWords.size());
            for (std::size_t i = 0; i < words.size(); ++i)
                EXPECT_TRUE(words[i].english == firstWords[i].english && words[i].memory == firstWords[i].memory)
                    << words[i].english;
        }
        // The commands below open the same stores from another process, so the test gives up its
        // own first and they read what is on disk.
        for (auto& machine : machines_) machine.store.reset();
        // Reported, not checked: how many damaged lines the syncs met depends on the seed.
        RecordProperty("damaged_lines_seed_" + std::to_string(seed), damaged_);
        std::string firstStats, firstExport;
        for (int m = 0; m < count; ++m) {
            const std::string data = machines_[static_cast<std::size_t>(m)].data.string();
            const auto stats = runLexivo({"--data-dir", data, "stats", "--json"}, kNow);
            ASSERT_EQ(stats.status, 0) << stats.err;
            const auto exported = runLexivo({"--data-dir", data, "export", "--json", data + "/history.json"}, kNow);
            ASSERT_EQ(exported.status, 0) << exported.err;
            const std::string history = readFile(data + "/history.json");
            if (m == 0) {
                firstStats = stats.out;
                firstExport = history;
                // Without this, exports that all lacked their events could still be equal and
                // pass.
                EXPECT_NE(history.find("\"events\""), std::string::npos);
            } else {
                EXPECT_EQ(stats.out, firstStats) << "machine " << m;
                EXPECT_EQ(history, firstExport) << "machine " << m;
            }
        }
    }
}

}  // namespace
