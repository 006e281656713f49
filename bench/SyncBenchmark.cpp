// The cost of syncing: merging another machine's log of 100,000 and of 1,000,000 events (a
// learner's reviews, word after word through the catalogue) into a store that has none of them,
// beside plain SQLite doing the same work in the same process:
//  - a plain import of the same lines: each line split at its tabs and inserted into a table
//    with the same columns and indexes as the store's events, in transactions of the merge's
//    batch size, with the store's pragmas (WAL, full syncs);
//  - the same merge into a store holding a third machine's 100,000 events (batch by batch);
//  - recording 100,000 events locally (ProgressStore::recordAll, the scheduler run for each)
//    beside a plain insert of the same rows into the same tables in one transaction.
// Each is a median over whole runs (time) and the peak resident memory of a child process that
// does it once (kilobytes, from wait4). The merge's goal: linear in the log (1M within 10x the
// 100k figure) and within 2x the plain import; memory flat.
// Run: build/release/bench/progress_bench --benchmark_filter=Sync --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>

#include "storage/DeviceLog.h"
#include "storage/FolderSync.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "storage/SqliteStatement.h"
#include "study/CatalogueWords.h"
#include "tools/progress-seed/SimulatedLearner.h"

namespace {

using namespace lexivo;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kLocalEvents = 100000;
const WallTime kNow = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC
const std::string kDevice = "0123456789abcdef0123456789abcdef";

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-sync-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::vector<StudyEvent>& history() {
    static const std::vector<StudyEvent> events = [] {
        SimulatedLearner::Plan plan;
        plan.days = 3 * 365;
        plan.newWordsPerDay = 3;
        plan.againPercent = 16;
        auto all = SimulatedLearner(plan).history(kNow);
        if (all.size() > kLocalEvents) all.resize(kLocalEvents);
        return all;
    }();
    return events;
}

// The log of a machine that reviewed `count` times: a review every 90 seconds, the catalogue's
// words in turn, graded as a learner grades (Again one time in six), each line with its own id.
struct OtherMachinesLog {
    Folder dir;
    std::filesystem::path shared = dir.path() / "shared";
    std::string device;
    std::filesystem::path log = shared / deviceLogName(device);
    // `device` and `firstId` tell two machines' logs apart: a third machine's reviews of the same
    // days, with ids of their own.
    explicit OtherMachinesLog(std::size_t count, const std::string& machine = kDevice,
                              std::uint64_t firstId = 0x1000000)
        : device(machine) {
        std::filesystem::create_directories(shared);
        std::ofstream out(log, std::ios::binary);
        out << logHeaderLine(device);
        const auto words = catalogueEnglishWords();
        std::mt19937 random(7);
        const WallTime first = kNow - std::chrono::seconds(static_cast<std::int64_t>(count) * 90);
        for (std::size_t i = 0; i < count; ++i) {
            char id[33];
            std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(i) + firstId,
                          static_cast<unsigned long long>(random()));
            const Grade grade = random() % 6 == 0 ? Grade::Again : random() % 5 == 0 ? Grade::Hard : Grade::Good;
            out << encodeLogLine(SyncedEvent{id,
                                             {},
                                             words[i % words.size()],
                                             first + std::chrono::seconds(static_cast<std::int64_t>(i) * 90),
                                             StudySource::Review,
                                             grade,
                                             false});
        }
    }
};

const OtherMachinesLog& otherLog(std::size_t count) {
    static std::map<std::size_t, std::unique_ptr<OtherMachinesLog>> logs;
    auto& log = logs[count];
    if (!log) log = std::make_unique<OtherMachinesLog>(count);
    return *log;
}

// A third machine's log of 100,000 reviews over the same days, to fill a store before the merge.
const OtherMachinesLog& thirdLog() {
    static const OtherMachinesLog log(100000, "fedcba9876543210fedcba9876543210", 0x1000000 + 0x800000);
    return log;
}

std::unique_ptr<ProgressStore> freshStore(const Folder& dir, int n) {
    return ProgressStore::open(dir.path() / ("store" + std::to_string(n) + ".sqlite")).value();
}

void mergeFromTheLog(const Folder& dir, int n, std::size_t count) {
    auto store = freshStore(dir, n);
    const auto report = FolderSync(*store, otherLog(count).shared).run();
    if (report.merged.taken != static_cast<int>(count)) throw std::runtime_error("the merge took too little");
}

// The same merge into a store that holds 100,000 events already (a machine with a history of
// its own joining the folder), which goes batch by batch: made before the timing starts.
void fillWithAThirdMachinesLog(const Folder& dir, int n) {
    auto store = freshStore(dir, n);
    if (FolderSync(*store, thirdLog().shared).run().merged.taken != 100000)
        throw std::runtime_error("the store was not filled");
}

void mergeIntoAStoreWithEvents(const Folder& dir, int n, std::size_t count) {
    auto store = ProgressStore::open(dir.path() / ("store" + std::to_string(n) + ".sqlite")).value();
    const auto report = FolderSync(*store, otherLog(count).shared).run();
    if (report.merged.taken != static_cast<int>(count)) throw std::runtime_error("the merge took too little");
}

// A plain database with the store's pragmas and an events table of the same columns and indexes.
std::unique_ptr<SqliteDatabase> plainDatabase(const Folder& dir, int n) {
    auto db = std::make_unique<SqliteDatabase>(dir.path() / ("plain" + std::to_string(n) + ".sqlite"),
                                               SqliteDatabase::Mode::ReadWriteCreate);
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=FULL");
    db->exec(
        "CREATE TABLE events (id INTEGER PRIMARY KEY, english TEXT NOT NULL, time INTEGER NOT NULL,"
        " source TEXT NOT NULL, grade INTEGER, state INTEGER NOT NULL, stability REAL NOT NULL,"
        " difficulty REAL NOT NULL, due INTEGER, undone INTEGER NOT NULL DEFAULT 0, uid TEXT, device TEXT,"
        " logged INTEGER NOT NULL DEFAULT 0)");
    db->exec("CREATE INDEX events_by_time ON events (time)");
    db->exec("CREATE UNIQUE INDEX events_by_uid ON events (uid)");
    db->exec("CREATE INDEX events_by_word ON events (english, time, uid)");
    return db;
}

void plainImportOfTheLines(const Folder& dir, int n, std::size_t count) {
    auto db = plainDatabase(dir, n);
    std::ifstream in(otherLog(count).log, std::ios::binary);
    auto insert = db->prepare(
        "INSERT OR IGNORE INTO events (english, time, source, grade, state, stability, difficulty, uid, device)"
        " VALUES (?, ?, ?, ?, 0, 0, 0, ?, ?)");
    std::size_t inBatch = 0;
    db->exec("BEGIN");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string_view> f;
        std::string_view rest = line;
        for (auto tab = rest.find('\t'); tab != std::string_view::npos; tab = rest.find('\t')) {
            f.push_back(rest.substr(0, tab));
            rest.remove_prefix(tab + 1);
        }
        if (f.size() < 7) continue;
        insert.reset();
        insert.bind(1, f[3]);
        insert.bind(2, std::int64_t{std::stoll(std::string(f[2]))});
        insert.bind(3, f[4]);
        insert.bind(4, std::int64_t{std::stoll(std::string(f[5]))});
        insert.bind(5, f[1]);
        insert.bind(6, std::string_view(kDevice));
        insert.run();
        if (++inBatch == FolderSync::kBatchEvents) {
            db->exec("COMMIT");
            db->exec("BEGIN");
            inBatch = 0;
        }
    }
    db->exec("COMMIT");
}

void recordLocally(const Folder& dir, int n, std::size_t) {
    auto store = freshStore(dir, n);
    if (!store->recordAll(history())) throw std::runtime_error("could not record");
}

void plainInsertOfTheRows(const Folder& dir, int n, std::size_t) {
    auto db = plainDatabase(dir, n);
    db->exec(
        "CREATE TABLE words (english TEXT PRIMARY KEY NOT NULL, state INTEGER NOT NULL, stability REAL NOT NULL,"
        " difficulty REAL NOT NULL, last_review INTEGER, due INTEGER, reviews INTEGER NOT NULL,"
        " lapses INTEGER NOT NULL)");
    auto insert = db->prepare(
        "INSERT INTO events (english, time, source, grade, state, stability, difficulty, due, uid, device)"
        " VALUES (?, ?, ?, ?, 1, 3.0, 5.0, ?, ?, ?)");
    auto word = db->prepare(
        "INSERT INTO words (english, state, stability, difficulty, last_review, due, reviews, lapses)"
        " VALUES (?1, 1, 3.0, 5.0, ?2, ?2, 1, 0) ON CONFLICT (english) DO UPDATE SET last_review = ?2, due = ?2,"
        " reviews = reviews + 1");
    db->exec("BEGIN");
    std::int64_t n2 = 0;
    for (const auto& event : history()) {
        char id[33];
        std::snprintf(id, sizeof id, "%032llx", static_cast<unsigned long long>(++n2));
        insert.reset();
        insert.bind(1, std::string_view(event.english));
        insert.bind(2, unixSeconds(event.time));
        insert.bind(3, sourceName(event.source));
        insert.bind(4, std::int64_t{event.grade ? gradeValue(*event.grade) : 0});
        insert.bind(5, unixSeconds(event.time) + 86400);
        insert.bind(6, std::string_view(id));
        insert.bind(7, std::string_view(kDevice));
        insert.run();
        word.reset();
        word.bind(1, std::string_view(event.english));
        word.bind(2, unixSeconds(event.time));
        word.run();
    }
    db->exec("COMMIT");
}

// Peak resident memory, in kilobytes, of a child that does `work` once.
long peakKilobytes(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the measured child failed");
    return usage.ru_maxrss;
}

// `prepare`, when given, runs on the same store before each timing (and in the child).
void measure(benchmark::State& state, void (*work)(const Folder&, int, std::size_t),
             void (*prepare)(const Folder&, int) = nullptr) {
    const auto count = static_cast<std::size_t>(state.range(0));
    otherLog(count);  // made before the first timing and the first child
    history();
    if (prepare) thirdLog();
    Folder dir;
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (prepare) prepare(dir, n);
        const auto start = Clock::now();
        work(dir, n, count);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    ++n;
    state.counters["peak_kB"] = static_cast<double>(peakKilobytes([&] {
        if (prepare) prepare(dir, n);
        work(dir, n, count);
    }));
}

void BM_SyncMergeFromAnotherMachinesLog(benchmark::State& state) { measure(state, mergeFromTheLog); }
void BM_SyncMergeIntoAStoreWithEvents(benchmark::State& state) {
    measure(state, mergeIntoAStoreWithEvents, fillWithAThirdMachinesLog);
}
void BM_SyncBaselinePlainImportOfTheLines(benchmark::State& state) { measure(state, plainImportOfTheLines); }
void BM_SyncRecordLocally(benchmark::State& state) { measure(state, recordLocally); }
void BM_SyncBaselinePlainInsertOfTheRows(benchmark::State& state) { measure(state, plainInsertOfTheRows); }

// One run per repetition (--benchmark_repetitions=3): a merge of a million events takes seconds.
benchmark::internal::Benchmark* wholeRuns(benchmark::internal::Benchmark* bench) {
    return bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

BENCHMARK(BM_SyncBaselinePlainImportOfTheLines)->Apply([](auto* b) { wholeRuns(b)->Arg(100000)->Arg(1000000); });
BENCHMARK(BM_SyncMergeFromAnotherMachinesLog)->Apply([](auto* b) { wholeRuns(b)->Arg(100000)->Arg(1000000); });
BENCHMARK(BM_SyncMergeIntoAStoreWithEvents)->Apply([](auto* b) { wholeRuns(b)->Arg(100000)->Arg(1000000); });
BENCHMARK(BM_SyncBaselinePlainInsertOfTheRows)->Apply([](auto* b) { wholeRuns(b)->Arg(kLocalEvents); });
BENCHMARK(BM_SyncRecordLocally)->Apply([](auto* b) { wholeRuns(b)->Arg(kLocalEvents); });

}  // namespace
