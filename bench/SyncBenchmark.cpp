// The cost of syncing: merging 100,000 events that another machine wrote to its log (three
// years of daily study) into a store that has none of them, against the two ways the same
// events come into a store locally, measured in the same process:
//  - recording them in one transaction (ProgressStore::recordAll), as a tool fills a store;
//  - replaying them from the store through the scheduler (every event read back, every word
//    replayed), the work a merge must do at least once.
// Each is a median over whole runs (time) and the peak resident memory of a child process that
// does it once (kilobytes, from wait4), so the figures of the three compare directly.
// Run: build/release/bench/progress_bench --benchmark_filter=Sync

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#include "storage/FolderSync.h"
#include "storage/ProgressStore.h"
#include "storage/SyncLedger.h"
#include "tools/progress-seed/SimulatedLearner.h"

namespace {

using namespace lexivo;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kEvents = 100000;
const WallTime kNow = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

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
        if (all.size() > kEvents) all.resize(kEvents);
        return all;
    }();
    return events;
}

// A sync folder holding the log of a machine that studied the history, and that machine's store.
struct OtherMachine {
    Folder dir;
    std::filesystem::path shared = dir.path() / "shared";
    std::filesystem::path store = dir.path() / "other.sqlite";
    OtherMachine() {
        std::filesystem::create_directories(shared);
        auto other = ProgressStore::open(store).value();
        if (!other->recordAll(history())) throw std::runtime_error("could not fill the store");
        if (FolderSync(*other, shared).run().problem) throw std::runtime_error("could not write the log");
    }
};

const OtherMachine& otherMachine() {
    static const OtherMachine machine;
    return machine;
}

std::unique_ptr<ProgressStore> freshStore(const Folder& dir, int n) {
    return ProgressStore::open(dir.path() / ("store" + std::to_string(n) + ".sqlite")).value();
}

void mergeFromTheLog(const Folder& dir, int n) {
    auto store = freshStore(dir, n);
    const auto report = FolderSync(*store, otherMachine().shared).run();
    if (report.merged.taken != static_cast<int>(kEvents)) throw std::runtime_error("the merge took too little");
}

void recordLocally(const Folder& dir, int n) {
    auto store = freshStore(dir, n);
    if (!store->recordAll(history())) throw std::runtime_error("could not record");
}

void replayFromTheStore(const Folder&, int) {
    auto store = ProgressStore::open(otherMachine().store).value();
    std::map<std::string, std::vector<SyncedEvent>> byWord;
    for (auto& event : SyncLedger(*store).allEvents()) byWord[event.english].push_back(std::move(event));
    const FsrsScheduler scheduler;
    int reviews = 0;
    for (auto& [english, events] : byWord) reviews += replayInOrder(events, scheduler).reviews;
    benchmark::DoNotOptimize(reviews);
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

void measure(benchmark::State& state, void (*work)(const Folder&, int)) {
    otherMachine();  // made before the first timing and the first child
    Folder dir;
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        work(dir, ++n);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["peak_kB"] = static_cast<double>(peakKilobytes([&] { work(dir, ++n); }));
}

void BM_SyncMergeFromAnotherMachinesLog(benchmark::State& state) { measure(state, mergeFromTheLog); }
void BM_SyncBaselineRecordLocally(benchmark::State& state) { measure(state, recordLocally); }
void BM_SyncBaselineReplayFromTheStore(benchmark::State& state) { measure(state, replayFromTheStore); }

BENCHMARK(BM_SyncBaselineReplayFromTheStore)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_SyncBaselineRecordLocally)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SyncMergeFromAnotherMachinesLog)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

}  // namespace
