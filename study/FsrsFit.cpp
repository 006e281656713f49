#include "study/FsrsFit.h"

#include <nlopt.h>
#include <Eigen/Core>
#include <unsupported/Eigen/AutoDiff>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <thread>
#include <unordered_map>

#include "study/FsrsModel.h"
#include "study/FsrsScheduler.h"

namespace lexivo {

const FsrsWeights kFitLowerBounds = {0.001, 0.001, 0.001, 0.001, 1, 0.001, 0.001, 0.001, 0, 0,  0.001,
                                     0.001, 0.001, 0.001, 0,     0, 1,     0,     0,     0, 0.1};
const FsrsWeights kFitUpperBounds = {100, 100,  100, 100, 10, 4, 4, 0.75, 4.5, 0.8, 3.5,
                                     5,   0.25, 0.9, 4,   1,  6, 2, 2,    0.8, 0.8};

namespace {

// Forward-mode dual numbers over the 21 parameters: Eigen's AutoDiffScalar, whose expression
// templates fuse the 21 derivatives of each step (bench/fit_bench: a pass with the gradient
// costs 3.1 times the loss alone, against 5.4 times with Ceres's Jet).
using Dual = Eigen::AutoDiffScalar<Eigen::Matrix<double, 21, 1>>;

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
            if (targetOf[k] >= 0)
                visit(static_cast<std::size_t>(targetOf[k]), clampedRecall(model.recall(memory, review.days)));
            memory = model.next(memory, review.grade, review.days);
        }
    }
}

// The items' histories as a tree: words that share their first reviews (grades and days) share
// the nodes of those reviews, so that one replay of a node serves every word through it, and a
// node keeps the summed weights of the items whose last review it is, recalled and forgotten.
// Children are listed after their parent, so a walk from the roots meets each memory once.
class HistoryTree {
public:
    struct Node {
        std::uint32_t parent;
        int grade;
        int days;
        double recalled = 0;
        double forgotten = 0;
    };
    static constexpr std::uint32_t kRoot = 0xffffffff;

    explicit HistoryTree(const TrainingItems& items) : totalWeight_(items.totalWeight()) {
        std::unordered_map<std::uint64_t, std::uint32_t> index;
        const auto& reviews = items.reviews();
        for (std::size_t word = 0; word < items.wordCount(); ++word) {
            std::uint32_t at = kRoot;
            for (std::uint32_t k = items.wordStart(word); k < items.wordStart(word + 1); ++k) {
                const ItemReview& r = reviews[k];
                const std::uint64_t key = (std::uint64_t{at + 1U} << 32) ^ (static_cast<std::uint64_t>(r.days) << 3) ^
                                          static_cast<std::uint64_t>(r.grade);
                const auto [found, added] = index.try_emplace(key, static_cast<std::uint32_t>(nodes_.size()));
                if (added) nodes_.push_back({at, r.grade, r.days});
                at = found->second;
                if (const auto target = items.targetOfReview()[k]; target >= 0) {
                    const double weight = items.targets()[static_cast<std::size_t>(target)].weight;
                    (r.grade > 1 ? nodes_[at].recalled : nodes_[at].forgotten) += weight;
                }
            }
        }
        // Children of each node, and the roots, for a walk that keeps only one path's memories.
        childStart_.assign(nodes_.size() + 2, 0);
        for (const Node& n : nodes_) ++childStart_[slot(n.parent) + 1];
        for (std::size_t i = 1; i < childStart_.size(); ++i) childStart_[i] += childStart_[i - 1];
        children_.resize(nodes_.size());
        std::vector<std::uint32_t> fill(childStart_.begin(), childStart_.end() - 1);
        for (std::uint32_t i = 0; i < nodes_.size(); ++i) children_[fill[slot(nodes_[i].parent)]++] = i;
    }

    // The recency-weighted log loss over all items. The first levels are walked here until there
    // are subtrees enough to share out; the subtrees are walked on a few threads at once.
    template <class T>
    T weightedLogLoss(const std::array<T, 21>& w) const {
        const FsrsModel<T> model(w);
        T sum(0.0);
        std::vector<Step<T>> frontier;
        expand(model, 0, static_cast<const FsrsMemory<T>*>(nullptr), frontier, sum);
        while (frontier.size() < kSubtreesToShare) {
            std::vector<Step<T>> next;
            for (const Step<T>& step : frontier) expand(model, slot(step.node), &step.memory, next, sum);
            if (next.empty()) break;
            frontier = std::move(next);
        }
        const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMostThreads);
        std::vector<T> sums(threads, T(0.0));
        const auto walkShare = [&](unsigned share) {
            std::vector<Step<T>> path;
            for (std::size_t f = share; f < frontier.size(); f += threads) {
                path.push_back(frontier[f]);
                while (!path.empty()) {
                    const Step<T> step = std::move(path.back());
                    path.pop_back();
                    expand(model, slot(step.node), &step.memory, path, sums[share]);
                }
            }
        };
        std::vector<std::thread> workers;
        for (unsigned share = 1; share < threads; ++share) workers.emplace_back(walkShare, share);
        walkShare(0);
        for (auto& worker : workers) worker.join();
        for (const T& part : sums) sum += part;
        return sum / T(totalWeight_);
    }

    std::size_t size() const { return nodes_.size(); }

private:
    static constexpr std::size_t kSubtreesToShare = 64;
    static constexpr unsigned kMostThreads = 4;

    template <class T>
    struct Step {
        std::uint32_t node;
        FsrsMemory<T> memory;
    };

    // Adds the children of a node (`memory`: the memory after it; none for the roots) to `out`
    // with the memory after each, and their items' losses to `sum`.
    template <class T>
    void expand(const FsrsModel<T>& model, std::uint32_t parentSlot, const FsrsMemory<T>* memory,
                std::vector<Step<T>>& out, T& sum) const {
        using std::log;
        for (std::uint32_t c = childStart_[parentSlot]; c < childStart_[parentSlot + 1]; ++c) {
            const Node& n = nodes_[children_[c]];
            if (!memory) {
                out.push_back({children_[c], model.first(n.grade)});
                continue;
            }
            if (n.recalled > 0 || n.forgotten > 0) {
                const T r = clampedRecall(model.recall(*memory, n.days));
                if (n.recalled > 0) sum += T(n.recalled) * -log(r);
                if (n.forgotten > 0) sum += T(n.forgotten) * -log(T(1.0) - r);
            }
            out.push_back({children_[c], model.next(*memory, n.grade, n.days)});
        }
    }

    static std::uint32_t slot(std::uint32_t parent) { return parent == kRoot ? 0 : parent + 1; }

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> childStart_;
    std::vector<std::uint32_t> children_;
    double totalWeight_;
};

double pullStrength(std::size_t items) { return kPullItems / static_cast<double>(std::max<std::size_t>(items, 1)); }

double objectiveOn(const HistoryTree& tree, std::size_t itemCount, const FsrsWeights& weights, FsrsWeights* gradient);

struct Minimisation {
    const HistoryTree& tree;
    std::size_t items;
    const FitOptions& options;
    nlopt_opt opt = nullptr;
    int evaluations = 0;
    bool cancelled = false;
};

double nloptObjective(unsigned n, const double* x, double* grad, void* data) {
    auto& run = *static_cast<Minimisation*>(data);
    if (run.cancelled) return HUGE_VAL;  // NLopt may ask once more before it sees the stop
    FsrsWeights w;
    std::copy(x, x + n, w.begin());
    FsrsWeights gradient{};
    const double value = objectiveOn(run.tree, run.items, w, grad ? &gradient : nullptr);
    if (grad) std::copy(gradient.begin(), gradient.end(), grad);
    ++run.evaluations;
    if (run.options.progress && !run.options.progress(run.evaluations, run.options.maxEvaluations)) {
        run.cancelled = true;
        nlopt_force_stop(run.opt);
    }
    return value;
}

double objectiveOn(const HistoryTree& tree, std::size_t itemCount, const FsrsWeights& weights, FsrsWeights* gradient) {
    const double strength = pullStrength(itemCount);
    if (!gradient) {
        double pull = 0;
        for (std::size_t k = 0; k < weights.size(); ++k)
            pull += std::pow((weights[k] - FsrsScheduler::kDefaultWeights[k]) / kPullSpread[k], 2);
        return tree.weightedLogLoss(weights) + strength * pull;
    }
    std::array<Dual, 21> w;
    for (std::size_t k = 0; k < w.size(); ++k) w[k] = Dual(weights[k], 21, static_cast<int>(k));
    Dual total = tree.weightedLogLoss(w);
    for (std::size_t k = 0; k < w.size(); ++k) {
        const Dual offset = (w[k] - Dual(FsrsScheduler::kDefaultWeights[k])) / kPullSpread[k];
        total += Dual(strength) * offset * offset;
    }
    for (std::size_t k = 0; k < w.size(); ++k) (*gradient)[k] = total.derivatives()[static_cast<int>(k)];
    return total.value();
}

FsrsWeights minimise(const FitOptions& options, Minimisation& run) {
    FsrsWeights x = FsrsScheduler::kDefaultWeights;
    nlopt_opt opt = nlopt_create(NLOPT_LD_LBFGS, 21);
    run.opt = opt;
    nlopt_set_lower_bounds(opt, kFitLowerBounds.data());
    nlopt_set_upper_bounds(opt, kFitUpperBounds.data());
    nlopt_set_min_objective(opt, nloptObjective, &run);
    // Stopping when a step gains less than a millionth of the loss: on 100,000 reviews that ends
    // in 85 passes 0.06 % above the loss of going on to 1e-8 (200 passes), where the reference's
    // own fit lands (bench/fit_bench.sh).
    nlopt_set_ftol_rel(opt, 1e-6);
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
    return objectiveOn(HistoryTree(items), items.size(), weights, gradient);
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
    const HistoryTree tree(items);
    Minimisation run{tree, items.size(), options};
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
