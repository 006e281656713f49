// The cost of keeping progress. Each figure is a median and a 99th percentile over single
// calls, beside a baseline measured in the same process:
//  - recording one event durably (ProgressStore::record: WAL, full sync) against one plain
//    SQLite insert in autocommit (default settings: rollback journal, full sync);
//  - what the screen pays to record (ProgressRecorder::record: the write is queued for the
//    recorder's thread) against the same plain insert, and to keep a star, as it did before the
//    store had one owner (a connection of its own and a durable write) and as it does now;
//  - a whole `lexivo stats` process over 100,000 events for 2,999 words (three years of
//    daily study) against a whole `lexivo lookup house` process.
//  - long histories of 3,000,000 events (see below).
// Run: build/release/bench/progress_bench (the process figures need build/release/app/lexivo);
// LEXIVO_BEFORE_BINARY=/path/to/older/lexivo adds the older program's figures.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/SmallSpawner.h"
#include "storage/ProgressReader.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "study/ReviewQueue.h"
#include "study/StudyDay.h"
#include "study/StudyPlan.h"
#include "support/Diagnostics.h"
#include "tools/progress-seed/HistoryPadding.h"
#include "tools/progress-seed/SimulatedLearner.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/RunLoop.h"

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
    static auto store = ProgressStore::open(dir.path() / ProgressStore::kFileName).value();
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

// A star given on the screen's thread, as it was kept before the store had one owner (a
// connection of the screen's own, opened without the whole check, and a durable write) and as
// it is now (queued for the owner's thread), beside the plain insert above.
void BM_StarOnScreenThread_Before(benchmark::State& state) {
    static TempDir dir;
    static const auto file = dir.path() / ProgressStore::kFileName;
    static const bool made = ProgressStore::open(file).has_value();
    benchmark::DoNotOptimize(made);
    static int n = 0;
    timeEach(state, [&] {
        auto store = ProgressStore::open(file, {.check = ProgressStore::Check::PassedThisRun}).value();
        benchmark::DoNotOptimize(store->setStarred(wordNumber(++n), true, kNow));
    });
}
LEXIVO_SINGLE_CALLS(BM_StarOnScreenThread_Before, kRepetitions, benchmark::kMillisecond);

void BM_StarOnScreenThread_After(benchmark::State& state) {
    static TempDir dir;
    static ProgressRecorder recorder(dir.path() / ProgressStore::kFileName, fixedWallClock(kNow));
    static int n = 0;
    timeEach(state, [&] { recorder.setStarred(wordNumber(++n), true); });
}
LEXIVO_SINGLE_CALLS(BM_StarOnScreenThread_After, kRepetitions, benchmark::kMicrosecond);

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
        return store && (*store)->recordAll(events);
    }();
    if (!filled) throw std::runtime_error("could not fill the progress store");
    return dir.path();
}

void runLexivo(const std::vector<std::string>& arguments) { bench::SmallSpawner::run(LEXIVO_BINARY, arguments); }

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

// ---- Long histories: 3,000,000 events ----------------------------------------------------------
// What a learner of many years (or an imported history) pays, against a data folder with no
// store yet, measured in the same run:
//  - a whole program to its first frame (headless --screenshot), a review of 50 cards (headless
//    --replay: Space and Good fifty times; the empty folder has only the day's 20 new words),
//    and `stats --json`: time, and peak memory (maximum resident set) as the counter peak_MB;
//    each for the program built here and, when LEXIVO_BEFORE_BINARY names one, for an older
//    build, each on its own copy of the folder (the newer program adds an index to the store);
//  - in this process, what a panel's close costs the screen's thread: before, the card read
//    the store there (the old read, kept below as it was); now it hands the read to a worker
//    (ProgressReader::Request and RunLoop::runInBackground), and the worker's read is timed
//    on its own.

constexpr std::int64_t kLongHistoryEvents = 3'000'000;
constexpr int kLongRepetitions = 5;
constexpr int kCloseRepetitions = 10;

// The three years' learner, then older events until the store holds 3 million.
const std::filesystem::path& longHistory() {
    static TempDir dir;
    static const bool filled = [] {
        SimulatedLearner::Plan plan;
        plan.days = 3 * 365;
        plan.newWordsPerDay = 3;
        plan.againPercent = 16;
        const auto file = dir.path() / "Documents" / ProgressStore::kFileName;
        std::filesystem::create_directories(file.parent_path());
        {
            auto store = ProgressStore::open(file);
            if (!store || !(*store)->recordAll(SimulatedLearner(plan).history(kNow))) return false;
        }
        padHistory(file, kLongHistoryEvents);
        return true;
    }();
    if (!filled) throw std::runtime_error("could not fill the long history");
    return dir.path();
}

// A copy of a data folder of its own for each use that may change it.
std::filesystem::path copyOfFolder(const std::filesystem::path& folder, const std::string& name) {
    static TempDir copies;
    auto copy = copies.path() / name;
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
    return copy;
}

const std::filesystem::path& emptyFolder() {
    static TempDir dir;
    return dir.path();
}

// A learner who has not studied yet, as the first launch leaves them: a store with no event.
const std::filesystem::path& emptyStore() {
    static TempDir dir;
    static const bool made = [] {
        std::filesystem::create_directories(dir.path() / "Documents");
        return ProgressStore::open(dir.path() / "Documents" / ProgressStore::kFileName).has_value();
    }();
    if (!made) throw std::runtime_error("could not make the empty store");
    return dir.path();
}

// Space and Good fifty times, then Escape.
const std::filesystem::path& reviewOf50Cards() {
    static TempDir dir;
    static const std::filesystem::path file = [] {
        auto path = dir.path() / "review-50.replay";
        std::FILE* out = std::fopen(path.c_str(), "w");
        if (!out) throw std::runtime_error("cannot write the replay");
        std::fputs("type r\nwait 0.5\n", out);
        for (int i = 0; i < 50; ++i) std::fputs("key space\nwait 0.35\nkey 3\n", out);
        std::fputs("key escape\nwait 0.5\n", out);
        std::fclose(out);
        return path;
    }();
    return file;
}

using bench::ProcessRun;

// The program's time and its own peak memory (see SmallSpawner).
ProcessRun runMeasured(const std::string& program, const std::vector<std::string>& arguments) {
    return bench::SmallSpawner::run(program, arguments);
}

enum class Task { FirstFrame, ReviewOf50Cards, StatsJson };

std::vector<std::string> argumentsFor(Task task, const std::filesystem::path& folder) {
    const std::string dir = folder.string();
    const std::string picture = (folder / "frame.png").string();
    switch (task) {
        case Task::FirstFrame: return {"--data-dir", dir, "--device", "phone-small", "--screenshot", picture};
        case Task::ReviewOf50Cards:
            return {"--data-dir", dir, "--device", "phone-small", "--replay", reviewOf50Cards().string()};
        case Task::StatsJson: return {"--data-dir", dir, "stats", "--json"};
    }
    return {};
}

void registerProcessBenchmarks(const std::string& label, const std::string& program) {
    const std::pair<const char*, Task> tasks[] = {
        {"FirstFrame", Task::FirstFrame}, {"ReviewOf50Cards", Task::ReviewOf50Cards}, {"StatsJson", Task::StatsJson}};
    for (const auto& entry : tasks) {
        const char* const taskName = entry.first;  // named, not bound: lambdas capture them
        const Task task = entry.second;
        for (const bool longOne : {false, true}) {
            const std::string name = "BM_" + label + "_" + taskName + (longOne ? "_3000000Events" : "_NoStore");
            benchmark::RegisterBenchmark(
                name.c_str(),
                [program, task, longOne, name](benchmark::State& state) {
                    ::setenv("LEXIVO_NOW", "2026-12-14T10:00:00Z", 1);
                    const auto folder = copyOfFolder(longOne ? longHistory() : emptyFolder(), name);
                    double peak = 0;
                    for (auto _ : state) {
                        const ProcessRun run = runMeasured(program, argumentsFor(task, folder));
                        peak = std::max(peak, run.peakMegabytes);
                        state.SetIterationTime(run.seconds);
                    }
                    state.counters["peak_MB"] = peak;
                    std::filesystem::remove_all(folder);
                })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(kLongRepetitions)
                ->ReportAggregatesOnly(true);
        }
    }
}

// The card's read as it was made on the screen's thread at every panel close: the store opened
// read only, every word and every graded event read, the summary and the due words computed.
int oldCardRead(const std::filesystem::path& file, WallTime now) {
    std::vector<StudiedWord> words;
    std::vector<GradedReview> reviews;
    ReviewQueue::Limits limits;
    if (auto opened = ProgressStore::open(file, {.mode = ProgressStore::OpenMode::ReadOnly})) {
        auto& store = *opened;
        words = store->words();
        reviews = store->reviews();
        SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);  // the two counts' old queries
        const std::int64_t dayStart = unixSeconds(startOfStudyDay(studyDayOf(now)));
        auto taken = db.prepare(
            "SELECT count(*) FROM (SELECT min(time) AS first FROM events WHERE grade IS NOT NULL AND undone = 0"
            " GROUP BY english) WHERE first >= ?");
        taken.bind(1, dayStart);
        limits.newTakenUpToday = taken.step() ? static_cast<int>(taken.columnInt64(0)) : 0;
        auto known = db.prepare(
            "SELECT count(*) FROM (SELECT min(time) AS first, max(CASE WHEN source = 'review' THEN time END) AS "
            "reviewed FROM events WHERE grade IS NOT NULL AND undone = 0 GROUP BY english) WHERE first < ?1 AND "
            "reviewed >= ?1");
        known.bind(1, dayStart);
        limits.reviewsDoneToday = known.step() ? static_cast<int>(known.columnInt64(0)) : 0;
        (void)store->starredWords();
    }
    const ProgressSummary summary = ProgressSummary::of(words, reviews, now);
    const auto due = ReviewQueue::dueWords(words, limits, now);
    return summary.mature + static_cast<int>(due.shown.size() + ReviewQueue::failedToday(reviews, now).size());
}

void registerCloseBenchmarks() {
    const struct {
        const char* suffix;
        const std::filesystem::path& (*history)();
    } histories[] = {{"_NoStore", emptyFolder},
                     {"_EmptyStore", emptyStore},
                     {"_100000Events", threeYearsOfStudy},
                     {"_3000000Events", longHistory}};
    for (const auto& history : histories) {
        const std::string suffix = history.suffix;
        const bool stored = history.history != emptyFolder;
        const auto folderOf = [history, stored, suffix] {
            auto folder = copyOfFolder(history.history(), "close" + suffix);
            // The newer layout (its index), as the program's recorder leaves it.
            std::filesystem::create_directories(folder / "Documents");
            if (stored) ProgressStore::open(folder / "Documents" / ProgressStore::kFileName).value();
            return folder;
        };
        benchmark::RegisterBenchmark(("BM_PanelCloseOnScreenThread_Before" + suffix).c_str(),
                                     [folderOf](benchmark::State& state) {
                                         const auto file = folderOf() / "Documents" / ProgressStore::kFileName;
                                         timeEach(state, [&] { benchmark::DoNotOptimize(oldCardRead(file, kNow)); });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(kCloseRepetitions)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(
            ("BM_PanelCloseOnScreenThread_After" + suffix).c_str(),
            [folderOf](benchmark::State& state) {
                const auto file = folderOf() / "Documents" / ProgressStore::kFileName;
                ProgressRecorder::Installed recorder(file, fixedWallClock(kNow));
                const StudyPlan::Settings settings;
                int shown = 0;
                for (auto _ : state) {
                    const auto start = Clock::now();
                    const ProgressReader::Request request(
                        &recorder.recorder());  // what refresh() does on the screen's thread
                    runInBackground([request, settings, &shown]() -> RunLoop::Task {
                        const auto reading = request.run();
                        const auto figures = StudyPlan::cardFigures(
                            reading.value_or(ProgressReader::nothingStudied(request.now())), settings, request.now());
                        return [&shown, figures] { shown += figures.due; };
                    });
                    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
                    waitForBackgroundWork();
                    RunLoop::main().runDue();
                }
                benchmark::DoNotOptimize(shown);
            })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(kCloseRepetitions)
            ->ReportAggregatesOnly(true);
        // The worker's reads as a panel's close makes them: through the recorder, whose own
        // opening has read the file through once already (the first request waits for it).
        //  - Before: the whole read, the days in a row asked of the events a day at a time (the
        //    days studied the writer keeps are marked not whole, as a store written by a tool is);
        //  - After: the card's read, and the review's (the whole read, its queue built).
        const auto registerRead = [folderOf, stored](const std::string& name, bool keptDaysWhole,
                                                     ProgressReader::Part part, bool review) {
            benchmark::RegisterBenchmark(
                name.c_str(),
                [folderOf, stored, keptDaysWhole, part, review](benchmark::State& state) {
                    const auto file = folderOf() / "Documents" / ProgressStore::kFileName;
                    ProgressRecorder::Installed recorder(file, fixedWallClock(kNow));
                    (void)ProgressReader::Request(&recorder.recorder()).run();
                    if (stored && !keptDaysWhole)
                        SqliteDatabase(file, SqliteDatabase::Mode::ReadWrite).exec("DELETE FROM study_days_kept");
                    const StudyPlan::Settings settings;
                    timeEach(state, [&] {
                        const ProgressReader::Request request(&recorder.recorder());
                        const auto reading = request.run(part);
                        const auto progress = reading.value_or(ProgressReader::nothingStudied(kNow));
                        if (review)
                            benchmark::DoNotOptimize(
                                StudyPlan::reviewQueue(progress, settings, progress.newWordOrder, kNow).remaining());
                        else benchmark::DoNotOptimize(StudyPlan::cardFigures(progress, settings, kNow));
                    });
                })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(kCloseRepetitions)
                ->ReportAggregatesOnly(true);
        };
        registerRead("BM_CardReadOnWorker_Before" + suffix, false, ProgressReader::Part::Whole, false);
        registerRead("BM_CardReadOnWorker_After" + suffix, true, ProgressReader::Part::Card, false);
        registerRead("BM_ReviewReadOnWorker_After" + suffix, true, ProgressReader::Part::Whole, true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        bench::SmallSpawner::start();  // before any store is made in this process
        registerCloseBenchmarks();
        registerProcessBenchmarks("Now", LEXIVO_BINARY);
        if (const char* before = std::getenv("LEXIVO_BEFORE_BINARY")) registerProcessBenchmarks("Before", before);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& e) {  // a folder or a store the bench cannot make
        std::fprintf(stderr, "progress_bench: %s\n", e.what());
        return 1;
    }
}
