#pragma once
// Fits the memory model's 21 parameters to one learner's reviews: the recency-weighted log
// loss of predicting each item's recall, plus a pull towards the defaults, minimised within
// the parameters' bounds by NLopt's L-BFGS on gradients that Eigen's dual numbers (AutoDiff)
// make exact in the same replay. The result is kept only when it predicts the same items better
// than the parameters in use. Plain code: a worker runs it, reads its progress and may stop it.
//
//     FitResult fit = fitWeights(TrainingItems::build(history), current, {.progress = report});
//     if (fit.kept) use(fit.after);

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "study/TrainingItems.h"

namespace lexivo {

using FsrsWeights = std::array<double, 21>;

struct FitEvaluation {
    double logLoss = 0;   // recency-weighted binary cross-entropy of the predicted recall
    double rmseBins = 0;  // predicted against actual recall over groups of like items

    bool operator==(const FitEvaluation&) const = default;
};

struct FitOptions {
    int maxEvaluations = 300;
    // Called after each pass over the items with the passes done and the most there may be;
    // returning false stops the fit, which then keeps nothing.
    std::function<bool(int done, int most)> progress;
};

struct FitResult {
    std::size_t reviews = 0;
    std::size_t items = 0;
    FsrsWeights before{};  // the parameters in use
    FsrsWeights after{};   // the parameters kept: the fitted ones, or `before`
    FitEvaluation beforeScore;
    FitEvaluation fittedScore;  // of the fitted parameters, kept or not
    bool kept = false;
    bool cancelled = false;
    std::size_t reviewsNeeded = 0;  // more reviews before a fit is tried; 0 when enough
    int evaluations = 0;
};

// Fewer items than this keep the parameters in use: too few to pin 21 numbers down.
inline constexpr std::size_t kMinimumFitItems = 400;

// Bounds the fit keeps every parameter within.
extern const FsrsWeights kFitLowerBounds;
extern const FsrsWeights kFitUpperBounds;

FitEvaluation evaluateWeights(const TrainingItems& items, const FsrsWeights& weights);

// The minimised objective at `weights`, with its gradient when `gradient` is given.
double fitObjective(const TrainingItems& items, const FsrsWeights& weights, FsrsWeights* gradient);

FitResult fitWeights(const TrainingItems& items, const FsrsWeights& current, const FitOptions& options = {});

// Parameters the learner chose to schedule with: a fit kept (when, from how many reviews) or
// the defaults again ("Use defaults", no reviews). The newest choice wins on every machine.
struct KeptFit {
    WallTime time;
    int reviews = 0;
    FsrsWeights weights{};

    bool isDefault() const;
    bool operator==(const KeptFit&) const = default;
};

// The weights as text (21 numbers to 17 digits) and back; nothing when the text is not 21
// finite numbers within the fit's bounds.
std::string fitWeightsText(const FsrsWeights& weights);
std::optional<FsrsWeights> fitWeightsFromText(std::string_view text);

}  // namespace lexivo
