// The memory model's fit against the reference optimizer (fsrs-rs) on the simulated learners of
// tools/fit-learners: the items, the evaluation and the loss a fit reaches, from the reference's
// results in fit-learners.json (written by tools/fsrs-fixture/make-fit-fixture.mjs).

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "study/FsrsFit.h"
#include "study/FsrsScheduler.h"
#include "study/TrainingItems.h"
#include "tools/fit-learners/SimulatedReviews.h"

namespace lexivo {
namespace {

// The hash the fixture tool takes of the reference's items: the sum of each item's FNV-1a over
// its (grade, days) pairs, whatever their order (the evaluation's test shows the order).
std::uint32_t itemsHash(const TrainingItems& items) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::uint32_t h = 0x811c9dc5;
        auto mix = [&](unsigned byte) { h = (h ^ (byte & 0xff)) * 0x01000193; };
        for (const ItemReview& review : items.item(i)) {
            mix(static_cast<unsigned>(review.grade));
            for (int k = 0; k < 4; ++k) mix(static_cast<unsigned>(review.days) >> (8 * k));
        }
        sum += h;
    }
    return sum;
}

nlohmann::json fixture() {
    std::ifstream in(LEXIVO_FIT_FIXTURE);
    return nlohmann::json::parse(in);
}

struct Learner {
    const LearnerPlan& plan;
    nlohmann::json reference;
    TrainingItems items;
};

Learner learner(std::size_t index) {
    const LearnerPlan& plan = kFitLearners[index];
    const nlohmann::json all = fixture();
    for (const auto& entry : all["learners"]) {
        if (entry["name"].get<std::string>() == plan.name)
            return {plan, entry, TrainingItems::build(simulateReviews(plan), simulatedStudyDay)};
    }
    ADD_FAILURE() << "no reference results for " << plan.name;
    return {plan, {}, {}};
}

class FitAgainstReference : public testing::TestWithParam<std::size_t> {};

TEST_P(FitAgainstReference, BuildsTheReferencesItems) {
    const Learner l = learner(GetParam());
    EXPECT_EQ(l.items.size(), l.reference["items"].get<std::size_t>());
    std::size_t reviews = 0;
    for (std::size_t i = 0; i < l.items.size(); ++i) reviews += l.items.item(i).size();
    EXPECT_EQ(reviews, l.reference["itemReviews"].get<std::size_t>());
    EXPECT_EQ(itemsHash(l.items), l.reference["itemsHash"].get<std::uint32_t>());
}

TEST_P(FitAgainstReference, EvaluatesAsTheReferenceDoes) {
    const Learner l = learner(GetParam());
    for (const char* set : {"defaults", "fitted"}) {
        FsrsWeights w = set == std::string("defaults") ? FsrsScheduler::kDefaultWeights : FsrsWeights{};
        if (set == std::string("fitted")) {
            const auto parameters = l.reference["fitted"]["parameters"];
            for (std::size_t k = 0; k < w.size(); ++k) w[k] = parameters[k].get<double>();
        }
        const FitEvaluation score = evaluateWeights(l.items, w);
        EXPECT_NEAR(score.logLoss, l.reference[set]["logLoss"].get<double>(), 5e-5) << set;
        // The reference's bins are not yet quite Lexivo's: RMSE(bins) agrees to 1e-3 only.
        EXPECT_NEAR(score.rmseBins, l.reference[set]["rmseBins"].get<double>(), 1e-3) << set;
    }
}

TEST_P(FitAgainstReference, FitsAsWellAsTheReference) {
    const Learner l = learner(GetParam());
    const FitResult fit = fitWeights(l.items, FsrsScheduler::kDefaultWeights);
    ASSERT_TRUE(fit.kept);
    EXPECT_LT(fit.fittedScore.logLoss, l.reference["fitted"]["logLoss"].get<double>() * 1.005);
    std::printf("%s: log loss %.5f (reference %.5f), RMSE %.4f (reference %.4f), %d passes\n",
                std::string(l.plan.name).c_str(), fit.fittedScore.logLoss,
                l.reference["fitted"]["logLoss"].get<double>(), fit.fittedScore.rmseBins,
                l.reference["fitted"]["rmseBins"].get<double>(), fit.evaluations);
}

INSTANTIATE_TEST_SUITE_P(Learners, FitAgainstReference, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<std::size_t>& learnerInfo) {
                             return std::string(kFitLearners[learnerInfo.param].name);
                         });

}  // namespace
}  // namespace lexivo
