// lexivo-progress-seed: fills a data folder's progress store with a simulated learner's days
// of study, for the README's chart and by hand:
//
//     lexivo-progress-seed DIR --days 30 --new-per-day 12 --end 2026-12-14T10:00:00Z
//     LEXIVO_NOW=2026-12-14T10:00:00Z lexivo --data-dir DIR stats --plot chart.png
//
// --events N then puts older events before the learner's until the store holds N (a long
// imported history, for the bench).

#include <CLI/CLI.hpp>

#include <iostream>

#include "storage/DataPaths.h"
#include "storage/ProgressStore.h"
#include "study/WallClock.h"
#include "tools/progress-seed/HistoryPadding.h"
#include "tools/progress-seed/SimulatedLearner.h"

namespace {

int run(int argc, char** argv) {
    CLI::App app("Fills DIR/Documents/progress.sqlite with a simulated learner's study", "lexivo-progress-seed");
    std::string dir;
    std::string end = "2026-12-14T10:00:00Z";
    lexivo::SimulatedLearner::Plan plan;
    app.add_option("DIR", dir, "The data folder (as lexivo --data-dir)")->required();
    app.add_option("--days", plan.days, "Days of study, the last one the day of --end")->check(CLI::Range(1, 36500));
    app.add_option("--new-per-day", plan.newWordsPerDay, "New words taken up each day")->check(CLI::Range(0, 2999));
    app.add_option("--again-percent", plan.againPercent, "How often in 100 a review is graded Again")
        ->check(CLI::Range(0, 100));
    app.add_option("--seed", plan.seed, "Seed of the grades and the order of new words");
    app.add_option("--end", end, "The last day's time of study (UTC)");
    std::int64_t totalEvents = 0;
    app.add_option("--events", totalEvents, "Older events added until the store holds this many")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{100'000'000}));
    CLI11_PARSE(app, argc, argv);

    const auto endTime = lexivo::parseUtcTime(end);
    if (!endTime) {
        std::cerr << "lexivo-progress-seed: --end: not a UTC time such as 2026-12-14T10:00:00Z\n";
        return 2;
    }
    const auto documents = lexivo::DataPaths::underDataDirectory(dir).documentsDirectory;
    std::error_code ec;
    std::filesystem::create_directories(documents, ec);
    auto opened = lexivo::ProgressStore::open(documents / lexivo::ProgressStore::kFileName);
    if (!opened) {
        std::cerr << "lexivo-progress-seed: " << opened.error().message << '\n';
        return 1;
    }
    auto& store = *opened;
    const auto events = lexivo::SimulatedLearner(plan).history(*endTime);
    if (const auto recorded = store->recordAll(events); !recorded) {
        std::cerr << "lexivo-progress-seed: " << recorded.error().message << '\n';
        return 1;
    }
    const auto words = store->words().size();
    store.reset();  // closed before the padding opens the file
    const auto padded = lexivo::padHistory(documents / lexivo::ProgressStore::kFileName, totalEvents);
    std::cout << events.size() + static_cast<std::size_t>(padded) << " events for " << words << " words written to "
              << (documents / lexivo::ProgressStore::kFileName).string() << '\n';
    return 0;
}

}  // namespace

// Whatever escapes (a folder that cannot be written, memory that runs out) is one line and
// status 1, not an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "lexivo-progress-seed: " << e.what() << '\n';
        return 1;
    }
}
