// The memory model's fit on a simulated learner of 100,000 reviews (tools/fit-learners' kind:
// a known parameter set unlike the defaults, reviews at 90 %): the median time of a whole fit
// (items built, L-BFGS to the end) and the process's peak resident memory, and what one exact
// gradient costs with each library that could make it: Ceres's Jet (the one the fit uses) and
// Eigen's AutoDiffScalar, against the plain loss as the baseline. bench/fit_bench.sh runs it
// beside the reference optimizer on the same history.
//
//     fit_bench [--csv FILE] [--runs N]     (--csv: write the history for the reference)

#include <ceres/jet.h>
#include <sys/resource.h>
#include <Eigen/Core>
#include <unsupported/Eigen/AutoDiff>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "study/FsrsFit.h"
#include "study/FsrsModel.h"
#include "study/FsrsScheduler.h"
#include "study/TrainingItems.h"
#include "tools/fit-learners/SimulatedReviews.h"

namespace {

using namespace lexivo;
using Clock = std::chrono::steady_clock;

// The history: "quick"'s memory, more words and days, until 100,000 reviews.
std::vector<GradedReview> history() {
    LearnerPlan plan = kFitLearners[2];
    plan.name = "bench";
    plan.words = 12000;
    plan.newWordsPerDay = 90;
    plan.days = 545;
    auto reviews = simulateReviews(plan);
    if (reviews.size() > 100000) reviews.resize(100000);
    return reviews;
}

void writeCsv(const std::vector<GradedReview>& reviews, const char* file) {
    std::ofstream out(file);
    out << "card_id,review_time,review_rating,review_state,review_duration\n";
    std::unordered_map<std::string, int> cards;
    for (const GradedReview& r : reviews) {
        const auto [card, isNew] = cards.try_emplace(r.english, static_cast<int>(cards.size()) + 1);
        out << card->second << ',' << unixSeconds(r.time) << "000," << gradeValue(r.grade) << ',' << (isNew ? 0 : 1)
            << ",5000\n";
    }
}

template <class F>
double medianSeconds(int runs, F&& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The weighted log loss at the defaults with number type T, replaying each word once.
template <class T, class Seed>
T loss(const TrainingItems& items, Seed&& seed) {
    std::array<T, 21> w;
    for (std::size_t k = 0; k < 21; ++k) w[k] = seed(FsrsScheduler::kDefaultWeights[k], static_cast<int>(k));
    const FsrsModel<T> model(w);
    T sum(0.0);
    using std::log;
    for (std::size_t word = 0; word < items.wordCount(); ++word) {
        FsrsMemory<T> m = model.first(items.reviews()[items.wordStart(word)].grade);
        for (std::uint32_t k = items.wordStart(word) + 1; k < items.wordStart(word + 1); ++k) {
            const ItemReview& r = items.reviews()[k];
            if (const auto target = items.targetOfReview()[k]; target >= 0) {
                const T p = model.recall(m, r.days);
                sum += T(items.targets()[static_cast<std::size_t>(target)].weight) * -log(r.grade > 1 ? p : T(1.0) - p);
            }
            m = model.next(m, r.grade, r.days);
        }
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    const char* csv = nullptr;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--csv")) csv = argv[i + 1];
        else if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    const auto reviews = history();
    if (csv) writeCsv(reviews, csv);
    const auto buildItems = [&] { return TrainingItems::build(reviews, simulatedStudyDay); };
    const TrainingItems items = buildItems();

    const double buildSeconds = medianSeconds(runs, [&] { (void)buildItems(); });
    FitResult fit;
    const double fitSeconds =
        medianSeconds(runs, [&] { fit = fitWeights(buildItems(), FsrsScheduler::kDefaultWeights); });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    using Jet = ceres::Jet<double, 21>;
    using Auto = Eigen::AutoDiffScalar<Eigen::Matrix<double, 21, 1>>;
    double sink = 0;
    const double plain = medianSeconds(9, [&] { sink += loss<double>(items, [](double v, int) { return v; }); });
    const double jet = medianSeconds(9, [&] { sink += loss<Jet>(items, [](double v, int k) { return Jet(v, k); }).a; });
    const double autodiff =
        medianSeconds(9, [&] { sink += loss<Auto>(items, [](double v, int k) { return Auto(v, 21, k); }).value(); });

    std::printf("history      %zu reviews, %zu items\n", items.reviewCount(), items.size());
    std::printf("items        median %.3f s of %d to build them from the reviews\n", buildSeconds, runs);
    std::printf("fit          median %.3f s of %d (items built, %d passes), log loss %.5f -> %.5f, RMSE %.4f -> %.4f\n",
                fitSeconds, runs, fit.evaluations, fit.beforeScore.logLoss, fit.fittedScore.logLoss,
                fit.beforeScore.rmseBins, fit.fittedScore.rmseBins);
    std::printf("peak memory  %.1f MB (the whole process, history included)\n", usage.ru_maxrss / 1024.0);
    std::printf(
        "one pass     loss alone %.2f ms; loss and gradient: Ceres Jet %.2f ms (%.1fx), Eigen AutoDiff %.2f ms "
        "(%.1fx)\n",
        plain * 1e3, jet * 1e3, jet / plain, autodiff * 1e3, autodiff / plain);
    volatile double kept = sink;  // the passes must not be optimised away
    (void)kept;
    return 0;
}
