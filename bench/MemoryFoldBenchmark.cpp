// What a change of the desired retention costs: every word of a 300,000-event store folded
// again with the new model and written back, words and events (ProgressStore::useMemoryModel,
// what the recorder's thread does while the screen goes on), beside two baselines measured in
// the same process on the same store:
//  - one plain SQL statement rewriting a column of every event in one transaction, the least
//    a rewrite of every event's memory costs;
//  - the fold alone, in memory: every event read back and replayed through the scheduler, no
//    write.
// Each repetition alternates between 90 % and 85 %, so each one folds for real. Medians over
// single calls. Measured (9 repetitions, a test build on a shared machine): the plain rewrite
// 159 ms, the fold alone 192 ms, the whole refold 608 ms (3.8 times the plain rewrite); before
// the study days' starts were kept per thread (a mktime for each, twice a review), the fold
// alone took 1674 ms and the refold 2033 ms.
// Run: build/release/bench/progress_bench --benchmark_filter=Fold

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "study/MemoryModel.h"
#include "tools/progress-seed/HistoryPadding.h"
#include "tools/progress-seed/SimulatedLearner.h"

namespace {

using namespace lexivo;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kEvents = 300'000;
constexpr int kRepetitions = 9;
const WallTime kNow = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-fold-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Three years of study (about 100,000 events), then older events up to 300,000.
const std::filesystem::path& storeOf300000Events() {
    static Folder folder;
    static const std::filesystem::path file = [] {
        SimulatedLearner::Plan plan;
        plan.days = 3 * 365;
        plan.newWordsPerDay = 3;
        plan.againPercent = 16;
        auto path = folder.path() / ProgressStore::kFileName;
        {
            auto store = ProgressStore::open(path);
            if (!store || !(*store)->recordAll(SimulatedLearner(plan).history(kNow)))
                throw std::runtime_error("could not fill the store");
        }
        padHistory(path, kEvents);
        return path;
    }();
    return file;
}

MemoryModel atRetention(double retention) {
    MemoryModel model;
    model.retention = retention;
    return model;
}

void BM_RefoldEveryWordAfterARetentionChange_300000Events(benchmark::State& state) {
    auto store = ProgressStore::open(storeOf300000Events()).value();
    bool lower = false;
    for (auto _ : state) {
        lower = !lower;
        const auto start = Clock::now();
        const auto folded = store->useMemoryModel(atRetention(lower ? 0.85 : 0.90));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!folded || *folded == 0) state.SkipWithError("nothing was folded");
    }
    store->useMemoryModel(atRetention(0.90));
}

void BM_PlainRewriteOfEveryEvent_300000Events(benchmark::State& state) {
    SqliteDatabase db(storeOf300000Events(), SqliteDatabase::Mode::ReadWrite);
    db.exec("PRAGMA synchronous=FULL");
    for (auto _ : state) {
        const auto start = Clock::now();
        db.exec("BEGIN IMMEDIATE");
        db.exec("UPDATE events SET due = due + 1");
        db.exec("COMMIT");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_FoldInMemoryOnly_300000Events(benchmark::State& state) {
    SqliteDatabase db(storeOf300000Events(), SqliteDatabase::Mode::ReadOnly);
    const MemoryModel model = atRetention(0.85);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto select = db.prepare("SELECT english, uid, time, grade, undone FROM events ORDER BY english, time, uid");
        std::string english;
        std::vector<SyncedEvent> events;
        std::vector<WordMemory> afterEach;
        double total = 0;
        const auto fold = [&] {
            if (events.empty()) return;
            total += foldHistory(events, model, &afterEach).stability;
            events.clear();
        };
        while (select.step()) {
            std::string word = select.columnText(0);
            if (word != english) {
                fold();
                english = std::move(word);
            }
            SyncedEvent event;
            event.id = select.columnText(1);
            event.time = wallTimeFromUnix(select.columnInt64(2));
            if (!select.isNull(3)) event.grade = gradeFromValue(static_cast<long>(select.columnInt64(3)));
            event.undone = select.columnInt64(4) != 0;
            events.push_back(std::move(event));
        }
        fold();
        benchmark::DoNotOptimize(total);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

#define LEXIVO_FOLD_BENCH(name)         \
    BENCHMARK(name)                     \
        ->Unit(benchmark::kMillisecond) \
        ->UseManualTime()               \
        ->Iterations(1)                 \
        ->Repetitions(kRepetitions)     \
        ->ReportAggregatesOnly(true)

LEXIVO_FOLD_BENCH(BM_PlainRewriteOfEveryEvent_300000Events);
LEXIVO_FOLD_BENCH(BM_FoldInMemoryOnly_300000Events);
LEXIVO_FOLD_BENCH(BM_RefoldEveryWordAfterARetentionChange_300000Events);

}  // namespace
