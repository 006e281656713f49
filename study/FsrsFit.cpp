#include "study/FsrsFit.h"

#include <ceres/jet.h>
#include <nlopt.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <unordered_map>

#include "study/FsrsModel.h"
#include "study/FsrsScheduler.h"

namespace lexivo {

const FsrsWeights kFitLowerBounds = {0.001, 0.001, 0.001, 0.001, 1,     0.001, 0.001, 0.001, 0, 0,   0.001,
                                     0.001, 0.001, 0.001, 0,     0,     1,     0,     0,     0, 0.1};
const FsrsWeights kFitUpperBounds = {100, 100, 100, 100, 10, 4, 4, 0.75, 4.5, 0.8, 3.5,
                                     5,   0.25, 0.9, 4,  1,  6, 2, 2,    0.8, 0.8};

namespace {

using Dual = ceres::Jet<double, 21>;

// How far each parameter may stray from the defaults before the pull costs as much as a unit
// of loss (the reference optimizer's spreads).
constexpr FsrsWeights kPullSpread = {6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,  0.12, 0.39, 0.18, 0.33,
                                     0.3,  0.09, 0.16,  0.57,  0.25, 1.03, 0.31, 0.32, 0.14, 0.27};
// The pull weighs as one item's loss: the reference adds it to each batch's summed loss scaled
// by the batch's share of the items, so over a pass it counts once against all items' losses.
// (Weighed against the mean loss instead, it held the simulated learners' fits 0.5 to 2 % above
// the reference's.)
constexpr double kPullItems = 1;
constexpr double kRecallFloor = 1e-7;

template <class T>
T clampedRecall(const T& r) {
    if (r < T(kRecallFloor)) return T(kRecallFloor);
    if (r > T(1 - kRecallFloor)) return T(1 - kRecallFloor);
    return r;
}

// Replays every word once: item i's prediction is the recall of the memory before its last
// review, so all of a word's items come out of one pass over its reviews. `visit(target, r)`
// sees each item's predicted recall.
template <class T, class Visit>
void predictItems(const TrainingItems& items, const std::array<T, 21>& w, Visit&& visit) {
    const FsrsModel<T> model(w);
    const auto& reviews = items.reviews();
    const auto& targetOf = items.targetOfReview();
    for (std::size_t word = 0; word < items.wordCount(); ++word) {
        const std::uint32_t begin = items.wordStart(word);
        const std::uint32_t end = items.wordStart(word + 1);
        FsrsMemory<T> memory = model.first(reviews[begin].grade);
        for (std::uint32_t k = begin + 1; k < end; ++k) {
            const ItemReview& review = reviews[k];
            if (targetOf[k] >= 0) visit(static_cast<std::size_t>(targetOf[k]), clampedRecall(model.recall(memory, review.days)));
            memory = model.next(memory, review.grade, review.days);
        }
    }
}

template <class T>
T weightedLogLoss(const TrainingItems& items, const std::array<T, 21>& w) {
    using std::log;
    T sum(0.0);
    const auto& targets = items.targets();
    predictItems(items, w, [&](std::size_t i, const T& r) {
        const bool recalled = items.reviews()[targets[i].review].grade > 1;
        sum += T(targets[i].weight) * -log(recalled ? r : T(1.0) - r);
    });
    return sum / T(items.totalWeight());
}

double pullStrength(const TrainingItems& items) {
    return kPullItems / static_cast<double>(std::max<std::size_t>(items.size(), 1));
}

struct Minimisation {
    const TrainingItems& items;
    const FitOptions& options;
    nlopt_opt opt = nullptr;
    int evaluations = 0;
    bool cancelled = false;
};

double nloptObjective(unsigned n, const double* x, double* grad, void* data) {
    auto& run = *static_cast<Minimisation*>(data);
    FsrsWeights w;
    std::copy(x, x + n, w.begin());
    FsrsWeights gradient{};
    const double value = fitObjective(run.items, w, grad ? &gradient : nullptr);
    if (grad) std::copy(gradient.begin(), gradient.end(), grad);
    ++run.evaluations;
    if (run.options.progress && !run.options.progress(run.evaluations, run.options.maxEvaluations)) {
        run.cancelled = true;
        nlopt_force_stop(run.opt);
    }
    return value;
}

FsrsWeights minimise(const FitOptions& options, Minimisation& run) {
    FsrsWeights x = FsrsScheduler::kDefaultWeights;
    nlopt_opt opt = nlopt_create(NLOPT_LD_LBFGS, 21);
    run.opt = opt;
    nlopt_set_lower_bounds(opt, kFitLowerBounds.data());
    nlopt_set_upper_bounds(opt, kFitUpperBounds.data());
    nlopt_set_min_objective(opt, nloptObjective, &run);
    nlopt_set_ftol_rel(opt, 1e-8);
    nlopt_set_maxeval(opt, options.maxEvaluations);
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = std::clamp(x[k], kFitLowerBounds[k], kFitUpperBounds[k]);
    double best = 0;
    // A line search that can go no further (NLOPT_ROUNDOFF_LIMITED) still leaves x at the best
    // point seen, which is all the fit needs; the caller judges it by its loss.
    nlopt_optimize(opt, x.data(), &best);
    nlopt_destroy(opt);
    return x;
}

}  // namespace

double fitObjective(const TrainingItems& items, const FsrsWeights& weights, FsrsWeights* gradient) {
    const double strength = pullStrength(items);
    if (!gradient) {
        double pull = 0;
        for (std::size_t k = 0; k < weights.size(); ++k)
            pull += std::pow((weights[k] - FsrsScheduler::kDefaultWeights[k]) / kPullSpread[k], 2);
        return weightedLogLoss(items, weights) + strength * pull;
    }
    std::array<Dual, 21> w;
    for (std::size_t k = 0; k < w.size(); ++k) w[k] = Dual(weights[k], static_cast<int>(k));
    Dual total = weightedLogLoss(items, w);
    for (std::size_t k = 0; k < w.size(); ++k) {
        const Dual offset = (w[k] - Dual(FsrsScheduler::kDefaultWeights[k])) / kPullSpread[k];
        total += Dual(strength) * offset * offset;
    }
    for (std::size_t k = 0; k < w.size(); ++k) (*gradient)[k] = total.v[static_cast<int>(k)];
    return total.a;
}

FitEvaluation evaluateWeights(const TrainingItems& items, const FsrsWeights& weights) {
    if (items.size() == 0) return {};
    struct Bin {
        double predicted = 0, recalled = 0, weight = 0;
    };
    std::unordered_map<std::uint64_t, Bin> bins;
    const auto& targets = items.targets();
    double loss = 0;
    predictItems(items, weights, [&](std::size_t i, double r) {
        const double recalled = items.reviews()[targets[i].review].grade > 1 ? 1 : 0;
        const double weight = targets[i].weight;
        loss += weight * -std::log(recalled > 0 ? r : 1 - r);
        Bin& bin = bins[targets[i].bin];
        bin.predicted += weight * r;
        bin.recalled += weight * recalled;
        bin.weight += weight;
    });
    double squares = 0, weights_ = 0;
    for (const auto& [key, bin] : bins) {
        const double gap = (bin.predicted - bin.recalled) / bin.weight;
        squares += gap * gap * bin.weight;
        weights_ += bin.weight;
    }
    return {loss / items.totalWeight(), std::sqrt(squares / weights_)};
}

FitResult fitWeights(const TrainingItems& items, const FsrsWeights& current, const FitOptions& options) {
    FitResult result;
    result.reviews = items.reviewCount();
    result.items = items.size();
    result.before = current;
    result.after = current;
    result.beforeScore = evaluateWeights(items, current);
    if (items.size() < kMinimumFitItems) {
        // Each review after a word's first day makes one item, so as many reviews are missing.
        result.reviewsNeeded = kMinimumFitItems - items.size();
        return result;
    }
    Minimisation run{items, options};
    const FsrsWeights fitted = minimise(options, run);
    result.evaluations = run.evaluations;
    result.cancelled = run.cancelled;
    if (result.cancelled) return result;
    result.fittedScore = evaluateWeights(items, fitted);
    result.kept = result.fittedScore.logLoss < result.beforeScore.logLoss;
    if (result.kept) result.after = fitted;
    return result;
}

bool KeptFit::isDefault() const { return weights == FsrsScheduler::kDefaultWeights; }

std::string fitWeightsText(const FsrsWeights& weights) {
    std::string text;
    char number[32];
    for (const double w : weights) {
        std::snprintf(number, sizeof number, text.empty() ? "%.17g" : " %.17g", w);
        text += number;
    }
    return text;
}

std::optional<FsrsWeights> fitWeightsFromText(std::string_view text) {
    FsrsWeights weights{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t k = 0; k < weights.size(); ++k) {
        while (at < end && *at == ' ') ++at;
        const auto [stop, ec] = std::from_chars(at, end, weights[k]);
        if (ec != std::errc() || !std::isfinite(weights[k])) return std::nullopt;
        if (weights[k] < kFitLowerBounds[k] || weights[k] > kFitUpperBounds[k]) return std::nullopt;
        at = stop;
    }
    while (at < end && *at == ' ') ++at;
    if (at != end) return std::nullopt;
    return weights;
}

}  // namespace lexivo
