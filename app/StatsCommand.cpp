#include "app/StatsCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <ostream>

#include "app/ProgressChart.h"
#include "storage/BestTimeReader.h"
#include "storage/DataPaths.h"
#include "storage/ProgressStore.h"
#include "study/CatalogueWords.h"
#include "study/MatchingGame.h"
#include "study/ProgressSummary.h"
#include "support/AtomicFile.h"
#include "support/PrintableText.h"

namespace lexivo {
namespace {

struct Progress {
    std::vector<StudiedWord> words;
    std::vector<GradedReview> reviews;
};

// Everything in the store; nothing at all when there is no store yet.
std::optional<Progress> readProgress(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Progress{};
    auto store = ProgressStore::open(file, &error, ProgressStore::OpenMode::ReadOnly);
    if (!store) return std::nullopt;
    try {
        return Progress{store->words(), store->reviews()};
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", 100 * share);
    return text;
}

void printText(const ProgressSummary& s, std::optional<double> best, std::ostream& out) {
    const auto retention = s.retention();
    out << "Words seen       " << s.wordsSeen << '\n'
        << "In review        " << s.inReview << '\n'
        << "Mature           " << s.mature << "  (stability of 21 days or more)\n"
        << "Due today        " << s.dueToday << '\n'
        << "Due tomorrow     " << s.dueTomorrow << '\n'
        << "Reviews today    " << s.reviewsToday << '\n'
        << "Retention        "
        << (retention ? percent(*retention) + " of " + std::to_string(s.retentionReviews) + " reviews"
                      : std::string("none yet"))
        << "  (last 30 days, words already in review graded above Again)\n"
        << "Days in a row    " << s.dayStreak << '\n'
        << "Best match time  " << (best ? MatchingGame::resultText(*best) : std::string("none")) << '\n';
}

nlohmann::json optionalNumber(std::optional<double> value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json wordJson(const StudiedWord& word) {
    const WordMemory& m = word.memory;
    return {{"english", word.english},
            {"spanish", std::string(spanishFor(word.english))},
            {"state", m.state == MemoryState::Review ? "review" : "new"},
            {"stability", m.stability},
            {"difficulty", m.difficulty},
            {"due", m.due ? nlohmann::json(formatUtcTime(*m.due)) : nlohmann::json(nullptr)},
            {"reviews", m.reviews},
            {"lapses", m.lapses}};
}

void printJson(const ProgressSummary& s, std::optional<double> best, WallTime now,
               const std::vector<StudiedWord>& words, std::ostream& out) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& word : words) list.push_back(wordJson(word));
    const nlohmann::json report = {
        {"now", formatUtcTime(now)},
        {"wordsSeen", s.wordsSeen},
        {"inReview", s.inReview},
        {"mature", s.mature},
        {"dueToday", s.dueToday},
        {"dueTomorrow", s.dueTomorrow},
        {"reviewsToday", s.reviewsToday},
        {"retention", optionalNumber(s.retention())},
        {"retentionReviews", s.retentionReviews},
        {"dayStreak", s.dayStreak},
        {"bestMatchTime", optionalNumber(best)},
        {"words", list},
    };
    // Words come from the catalogue, but a foreign or hand-edited store may hold any bytes:
    // invalid UTF-8 is replaced rather than stopping the report, and characters that would
    // drive a terminal or turn the line around are written as escapes.
    out << escapeInvisiblesInJson(report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)) << '\n';
}

}  // namespace

StatsCommand::StatsCommand(CLI::App& app)
    : command_(app.add_subcommand("stats", "What you have studied and what falls due (from the progress store)")) {
    command_->add_flag("--json", json_, "Print the numbers and every word's state as JSON");
    command_->add_option("--plot", plotFile_, "Draw reviews per day and words falling due to a PNG file")
        ->type_name("FILE.png")
        ->check([](const std::string& file) { return outputFileProblem(file).value_or(""); });
}

bool StatsCommand::selected() const { return command_->parsed(); }

int StatsCommand::run(const WallClock& clock, std::ostream& out, std::ostream& err) const {
    const auto documents = DataPaths::resolve().documentsDirectory;
    std::string error;
    const auto progress = readProgress(documents / ProgressStore::kFileName, error);
    if (!progress) {
        err << "lexivo stats: cannot read the progress store: " << escapeControls(error) << '\n';
        return 1;
    }
    const WallTime now = clock();
    const ProgressSummary summary = ProgressSummary::of(progress->words, progress->reviews, now);
    const auto best = readBestMatchTime(documents);
    if (json_) printJson(summary, best, now, progress->words, out);
    else printText(summary, best, out);
    out.flush();
    if (plotFile_ && !writeProgressChart(summary, *plotFile_, error)) {
        err << "lexivo stats: " << escapeControls(error) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace lexivo
