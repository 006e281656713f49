// The cost of keeping progress. Each figure is a median and a 99th percentile over single
// calls, beside a baseline measured in the same process:
//  - recording one event durably (ProgressStore::record: WAL, full sync) against one plain
//    SQLite insert in autocommit (default settings: rollback journal, full sync);
//  - what the screen pays to record (ProgressRecorder::record: the write is queued for the
//    recorder's thread) against the same plain insert;
//  - a whole `lexivo stats` process over 100,000 events for 2,999 words (three years of
//    daily study) against a whole `lexivo lookup house` process.
// Run: build/release/bench/progress_bench (the process figures need build/release/app/lexivo).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "support/Diagnostics.h"
#include "tools/progress-seed/SimulatedLearner.h"

extern char** environ;

namespace {

using namespace lexivo;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 300;
constexpr int kProcessRepetitions = 30;
constexpr std::size_t kHistoryEvents = 100000;
const WallTime kNow = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// "w0" to "w49": a few words, each recorded many times.
std::string wordNumber(int n) {
    std::string word(1, 'w');
    return word += std::to_string(n % 50);
}

double percentile99(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
}

// One call a repetition, timed by hand, reported as median and 99th percentile.
template <typename Body>
void timeEach(benchmark::State& state, Body&& body) {
    for (auto _ : state) {
        const auto start = Clock::now();
        body();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

#define LEXIVO_SINGLE_CALLS(name, repetitions, unit) \
    BENCHMARK(name)                                  \
        ->Unit(unit)                                 \
        ->UseManualTime()                            \
        ->Iterations(1)                              \
        ->Repetitions(repetitions)                   \
        ->ComputeStatistics("p99", percentile99)     \
        ->ReportAggregatesOnly(true)

void BM_PlainSqliteInsert(benchmark::State& state) {
    static TempDir dir;
    static SqliteDatabase db(dir.path() / "plain.sqlite", SqliteDatabase::Mode::ReadWriteCreate);
    static bool made = (db.exec("CREATE TABLE IF NOT EXISTS t (word TEXT, time INTEGER)"), true);
    (void)made;
    std::int64_t n = 0;
    timeEach(state, [&] {
        auto insert = db.prepare("INSERT INTO t VALUES (?, ?)");
        insert.bind(1, std::string_view("house"));
        insert.bind(2, ++n);
        insert.run();
    });
}
LEXIVO_SINGLE_CALLS(BM_PlainSqliteInsert, kRepetitions, benchmark::kMillisecond);

void BM_RecordEvent(benchmark::State& state) {
    static TempDir dir;
    static auto store = ProgressStore::open(dir.path() / ProgressStore::kFileName);
    static int n = 0;
    timeEach(state, [&] {
        ++n;
        store->record({wordNumber(n), kNow + std::chrono::hours(n), StudySource::Quiz, Grade::Good});
    });
}
LEXIVO_SINGLE_CALLS(BM_RecordEvent, kRepetitions, benchmark::kMillisecond);

void BM_QueueEventForTheRecorder(benchmark::State& state) {
    static TempDir dir;
    static ProgressRecorder recorder(dir.path() / ProgressStore::kFileName, fixedWallClock(kNow));
    static int n = 0;
    timeEach(state, [&] { recorder.record(wordNumber(++n), StudySource::Quiz, Grade::Good); });
}
LEXIVO_SINGLE_CALLS(BM_QueueEventForTheRecorder, kRepetitions, benchmark::kMicrosecond);

// A data folder holding three years of study: 100,000 events for 2,999 words.
const std::filesystem::path& threeYearsOfStudy() {
    static TempDir dir;
    static const bool filled = [] {
        SimulatedLearner::Plan plan;
        plan.days = 3 * 365;
        plan.newWordsPerDay = 3;
        plan.againPercent = 16;  // with these grades the three years hold just over 100,000 events
        auto events = SimulatedLearner(plan).history(kNow);
        if (events.size() > kHistoryEvents) events.resize(kHistoryEvents);
        std::filesystem::create_directories(dir.path() / "Documents");
        auto store = ProgressStore::open(dir.path() / "Documents" / ProgressStore::kFileName);
        return store && store->recordAll(events);
    }();
    if (!filled) throw std::runtime_error("could not fill the progress store");
    return dir.path();
}

void runLexivo(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    std::string program = LEXIVO_BINARY;
    argv.push_back(program.data());
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("could not start " + program);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(program + " failed");
}

void BM_LookupProcess(benchmark::State& state) {
    timeEach(state, [] { runLexivo({"lookup", "house"}); });
}
LEXIVO_SINGLE_CALLS(BM_LookupProcess, kProcessRepetitions, benchmark::kMillisecond);

void BM_StatsProcessOver100000Events(benchmark::State& state) {
    const std::string dir = threeYearsOfStudy().string();
    ::setenv("LEXIVO_NOW", "2026-12-14T10:00:00Z", 1);
    timeEach(state, [&] { runLexivo({"--data-dir", dir, "stats"}); });
}
LEXIVO_SINGLE_CALLS(BM_StatsProcessOver100000Events, kProcessRepetitions, benchmark::kMillisecond);

void BM_StatsJsonProcessOver100000Events(benchmark::State& state) {
    const std::string dir = threeYearsOfStudy().string();
    ::setenv("LEXIVO_NOW", "2026-12-14T10:00:00Z", 1);
    timeEach(state, [&] { runLexivo({"--data-dir", dir, "stats", "--json"}); });
}
LEXIVO_SINGLE_CALLS(BM_StatsJsonProcessOver100000Events, kProcessRepetitions, benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
