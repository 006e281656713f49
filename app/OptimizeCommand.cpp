/*
 * Turns the stored review history into training items, then either scores the weights in use or
 * fits new ones starting from them. A fit worth keeping is written to the store before any result
 * goes to `out`, so a report that says "kept" is printed only after the write succeeded. The text
 * and the JSON report are two views of the same fit result.
 */
#include "app/OptimizeCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <ostream>

#include "storage/DataPaths.h"
#include "storage/KeptFits.h"
#include "storage/ProgressReader.h"
#include "storage/ProgressStore.h"
#include "study/FsrsFit.h"
#include "study/MemoryModel.h"
#include "study/TrainingItems.h"
#include "support/PrintableText.h"

namespace lexivo {
namespace {

// The format must take exactly one double: 4.13 with "%.1f" gives "4.1". snprintf cuts a longer
// result to the 31 characters that fit beside the terminator.
std::string fixed(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The error stays a fraction here, while the text output multiplies it by 100: 0.041 in the JSON
// is "4.1 %" on the terminal.
nlohmann::json scoreJson(const FsrsWeights& weights, const FitEvaluation& score) {
    return {{"parameters", weights}, {"logLoss", score.logLoss}, {"rmseBins", score.rmseBins}};
}

void printEvaluation(const TrainingItems& items, const FitEvaluation& score, std::ostream& out) {
    out << "log loss " << fixed(score.logLoss, "%.4f") << ", RMSE " << fixed(100 * score.rmseBins, "%.1f") << " % ("
        << items.size() << " items from " << items.reviewCount() << " reviews)\n";
}

void printFit(const FitResult& fit, std::ostream& out) {
    // A positive reviewsNeeded means there were too few items to fit, so this branch returns
    // without printing any score.
    if (fit.reviewsNeeded > 0) {
        out << fit.items << " items from " << fit.reviews << " reviews: the fit needs " << kMinimumFitItems
            << "; about " << fit.reviewsNeeded << " more reviews (each on a later day than the word's last) "
            << "before it can learn your memory. The parameters in use stay.\n";
        return;
    }
    out << "log loss " << fixed(fit.beforeScore.logLoss, "%.4f") << " → " << fixed(fit.fittedScore.logLoss, "%.4f")
        << ", RMSE " << fixed(100 * fit.beforeScore.rmseBins, "%.1f") << " % → "
        << fixed(100 * fit.fittedScore.rmseBins, "%.1f") << " % (" << fit.items << " items from " << fit.reviews
        << " reviews)\n";
    out << (fit.kept ? "Kept: your reviews are scheduled with the fitted parameters from now on.\n"
                     : "Not kept: the parameters in use predict your reviews as well or better.\n");
}

}  // namespace

// The parser writes the flags straight into json_ and evaluateOnly_, so this object must stay
// where it is until the command line has been parsed.
OptimizeCommand::OptimizeCommand(CLI::App& app)
    : command_(app.add_subcommand("optimize", "Fit the memory model to your own reviews (from the progress store)")) {
    command_->add_flag("--json", json_, "Print the figures and the parameters as JSON");
    command_->add_flag("--evaluate", evaluateOnly_, "Only say how well the parameters in use predict your reviews");
}

bool OptimizeCommand::selected() const { return command_->parsed(); }

int OptimizeCommand::run(const WallClock& clock, std::ostream& out, std::ostream& err) const {
    const auto file = DataPaths::resolve().documentsDirectory / ProgressStore::kFileName;
    const auto history = ProgressReader::readFitHistory(file);
    if (!history) {
        err << "lexivo optimize: cannot read the progress store: " << escapeControls(history.error().message) << '\n';
        return 1;
    }
    // Without an earlier kept fit, the scheduler's default weights are the ones in use, and so the
    // ones a new fit has to beat.
    const FsrsWeights current = history->kept ? history->kept->weights : FsrsScheduler::kDefaultWeights;
    const TrainingItems items = TrainingItems::build(history->reviews);
    if (evaluateOnly_) {
        // Evaluation alone ends in this branch: nothing is fitted and the store is not written.
        const FitEvaluation score = evaluateWeights(items, current);
        if (json_) {
            out << nlohmann::json{{"reviews", items.reviewCount()},
                                  {"items", items.size()},
                                  {"current", scoreJson(current, score)}}
                       .dump(2)
                << '\n';
        } else {
            printEvaluation(items, score, out);
        }
        return 0;
    }
    const FitResult fit = fitWeights(items, current);
    if (fit.kept) {
        // Kept in the store, where the history is and from where it travels; opening the store
        // to write folds every word again with the kept parameters.
        MemoryModel model = currentMemoryModel();
        // Only the weights are replaced; the rest of the current model goes to the store
        // unchanged.
        model.weights = fit.after;
        // The fitted weights are passed twice, once in the record of the fit with its time and
        // review count, and once inside the model. On failure the command ends with status 1 and
        // nothing on `out`, so a script never gets a report of a fit that was not stored.
        const Expected<> kept = keepFitInStore(file, {clock(), static_cast<int>(fit.reviews), fit.after}, model);
        if (!kept) {
            err << "lexivo optimize: the fitted parameters were not kept: " << escapeControls(kept.error().message)
                << '\n';
            return 1;
        }
    }
    if (json_) {
        nlohmann::json report = {{"reviews", fit.reviews},
                                 {"items", fit.items},
                                 {"before", scoreJson(fit.before, fit.beforeScore)},
                                 {"kept", fit.kept}};
        // After: what schedules from now on (the parameters in use when the fit is not kept);
        // fitted: what the fit found, kept or not.
        report["after"] = scoreJson(fit.after, fit.kept ? fit.fittedScore : fit.beforeScore);
        // The report has exactly one of the two keys: "reviewsNeeded" when there was too little to
        // fit, "fitted" otherwise. A script can tell the cases apart by which one is present.
        if (fit.reviewsNeeded > 0) report["reviewsNeeded"] = fit.reviewsNeeded;
        else report["fitted"] = {{"logLoss", fit.fittedScore.logLoss}, {"rmseBins", fit.fittedScore.rmseBins}};
        out << report.dump(2) << '\n';
    } else {
        printFit(fit, out);
    }
    return 0;
}

}  // namespace lexivo
