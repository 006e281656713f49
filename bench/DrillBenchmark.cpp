// What the screen's thread pays to open the verb drill for a learner with 400 verbs in review
// and 1,600 of their forms studied, beside what it pays to open the review of the same learner
// (the baseline, measured in the same process). Each iteration times the panel's making and
// the task that shows what its worker read; the worker's own read (the store, the verb tables,
// the sitting) is not the screen's and is left out of the time, as a learner never waits on it
// between frames.
//
//   build-<you>/bench/drill_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "storage/DataPaths.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "study/CatalogueWords.h"
#include "study/VerbItem.h"
#include "study/WallClock.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIWindow.h"
#include "ui/panels/Review.h"
#include "ui/panels/Verbs.h"
#include "vocabulary/GrammarTables.h"

namespace {

using namespace lexivo;
using Clock = std::chrono::steady_clock;

const WallTime kNow = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

// 400 verbs' words graded Good three days ago, and each verb's four default tenses too: the
// drill has 1,600 due forms, the review 400 due words.
void seedStore(const std::filesystem::path& file) {
    const GrammarTables* tables = GrammarTables::shared();
    if (!tables) throw std::runtime_error(GrammarTables::sharedProblem());
    std::vector<StudyEvent> events;
    std::set<std::string, std::less<>> verbs;
    const WallTime then = kNow - std::chrono::hours(72);
    for (const auto& english : catalogueEnglishWords()) {
        if (verbs.size() == 400) break;
        for (const auto spanish : spanishWordsFor(english)) {
            if (!tables->verb(spanish) || !verbs.insert(std::string(spanish)).second) continue;
            events.push_back({english, then, StudySource::Review, Grade::Good});
            for (const DrillTense tense : defaultDrilledTenses())
                events.push_back({verbItemKey({std::string(spanish), tense}), then, StudySource::Verbs, Grade::Good});
            break;
        }
    }
    auto store = ProgressStore::open(file);
    if (!store || !(*store)->recordAll(events)) throw std::runtime_error("the bench's store could not be written");
}

struct Screen {
    Screen() {
        RunLoop::main().reset();
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        window = create<UIWindow>(CGRectMake(0, 0, 375, 667));
    }
    std::shared_ptr<UIWindow> window;
};

// The screen's share of opening `Panel`: made and shown, then its reading shown.
template <class Panel>
void openPanel(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto panel = create<Panel>(CGRectMake(0, 0, 375, 667), ProgressRecorder::current());
        screen.window->addSubview(panel);
        const auto made = Clock::now();
        waitForBackgroundWork();  // the worker's, not the screen's
        const auto read = Clock::now();
        RunLoop::main().runDue();
        const auto shown = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>((made - start) + (shown - read)).count());
        panel->removeFromSuperview();
        RunLoop::main().runDue();
    }
}

void OpenReview(benchmark::State& state) { openPanel<Review>(state); }
void OpenVerbDrill(benchmark::State& state) { openPanel<Verbs>(state); }
// Each iteration also waits for a whole read of the store on the worker: a few dozen are enough.
BENCHMARK(OpenReview)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenVerbDrill)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("TZ", "UTC0", 1);
    const auto dir = std::filesystem::temp_directory_path() / ("lexivo-drill-bench-" + std::to_string(::getpid()));
    int status = 0;
    try {
        std::filesystem::create_directories(dir);
        DataPaths::setDataDirectory(dir);
        const auto file = DataPaths::resolve().documentsDirectory / ProgressStore::kFileName;
        std::filesystem::create_directories(file.parent_path());
        seedStore(file);
        ProgressRecorder::Installed recorder(file, fixedWallClock(kNow));
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drill_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}
