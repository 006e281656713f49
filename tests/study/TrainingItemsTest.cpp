// The fit's items from a handmade history: study days at 04:00 boundaries (an evening grade and
// the next morning's are a day apart, 03:59 and 04:01 too), same-day reviews kept in the history
// but never targets, first intervals ordered first by first grade, recency weights by that
// order; and the fit's edges: too few items, a cancel, the parameters as text.

#include <gtest/gtest.h>

#include "study/FsrsFit.h"
#include "study/FsrsScheduler.h"
#include "study/TrainingItems.h"
#include "study/WallClock.h"
#include "tools/fit-learners/SimulatedReviews.h"

namespace lexivo {
namespace {

WallTime at(const char* utc) { return *parseUtcTime(utc); }

std::vector<GradedReview> handmade() {
    return {
        {"owl", at("2027-01-03T10:00:00Z"), Grade::Good},  // first interval of a Good word
        {"cat", at("2027-01-01T10:00:00Z"), Grade::Good},
        {"cat", at("2027-01-01T23:00:00Z"), Grade::Again},  // same study day: history only
        {"cat", at("2027-01-02T09:00:00Z"), Grade::Good},   // the next morning: a day later
        {"cat", at("2027-01-06T09:00:00Z"), Grade::Hard},
        {"owl", at("2027-01-05T03:59:00Z"), Grade::Easy},  // still the 4th's study day
        {"dog", at("2027-01-02T12:00:00Z"), Grade::Again},
        {"dog", at("2027-01-04T03:59:00Z"), Grade::Good},  // the 3rd's study day
        {"dog", at("2027-01-04T04:01:00Z"), Grade::Good},  // the 4th's
    };
}

TEST(TrainingItemsTest, CountsStudyDaysAndOrdersTheItemsAsTheReferenceDoes) {
    const TrainingItems items = TrainingItems::build(handmade(), simulatedStudyDay);
    using R = std::vector<ItemReview>;
    const std::vector<R> expected = {
        R{{1, 0}, {3, 1}},          // dog's first interval (first grade Again)
        R{{3, 0}, {4, 1}},          // owl's: of two groups of one, the longer second review first
        R{{3, 0}, {1, 0}, {3, 1}},  // cat's: one review after the first day
        R{{1, 0}, {3, 1}, {3, 1}},  // then the rest in time order
        R{{3, 0}, {1, 0}, {3, 1}, {2, 4}},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(items.item(i), expected[i]) << "item " << i;
    EXPECT_EQ(items.reviewCount(), 9U);
    EXPECT_DOUBLE_EQ(items.targets().front().weight, 0.25);
    EXPECT_DOUBLE_EQ(items.targets().back().weight, 1.0);
    EXPECT_DOUBLE_EQ(items.targets()[2].weight, 0.25 + 0.75 * 0.125);
}

TEST(FsrsFitTest, TooFewItemsKeepTheParametersInUseAndSayHowManyMore) {
    const TrainingItems items = TrainingItems::build(handmade(), simulatedStudyDay);
    const FitResult fit = fitWeights(items, FsrsScheduler::kDefaultWeights);
    EXPECT_FALSE(fit.kept);
    EXPECT_EQ(fit.reviewsNeeded, kMinimumFitItems - 5);
    EXPECT_EQ(fit.after, FsrsScheduler::kDefaultWeights);
    EXPECT_EQ(fit.evaluations, 0);
}

TEST(FsrsFitTest, ACancelledFitKeepsNothingAndStopsAtOnce) {
    const TrainingItems items = TrainingItems::build(simulateReviews(kFitLearners[0]), simulatedStudyDay);
    int passes = 0;
    const FitResult fit = fitWeights(items, FsrsScheduler::kDefaultWeights,
                                     {.progress = [&](int done, int) { return ++passes, done < 3; }});
    EXPECT_TRUE(fit.cancelled);
    EXPECT_FALSE(fit.kept);
    EXPECT_EQ(fit.after, FsrsScheduler::kDefaultWeights);
    EXPECT_EQ(passes, 3);
}

TEST(FsrsFitTest, TheGradientIsTheLossesSlope) {
    const TrainingItems items = TrainingItems::build(simulateReviews(kFitLearners[0]), simulatedStudyDay);
    FsrsWeights gradient{};
    const FsrsWeights w = FsrsScheduler::kDefaultWeights;
    fitObjective(items, w, &gradient);
    for (const std::size_t k : {0U, 2U, 4U, 8U, 11U, 15U, 17U, 20U}) {
        const double h = 1e-6 * std::max(1.0, w[k]);
        FsrsWeights up = w, down = w;
        up[k] += h;
        down[k] -= h;
        const double slope = (fitObjective(items, up, nullptr) - fitObjective(items, down, nullptr)) / (2 * h);
        EXPECT_NEAR(gradient[k], slope, 1e-4 + 1e-3 * std::abs(slope)) << "w" << k;
    }
}

TEST(FsrsFitTest, ParametersReadBackFromTheirTextOnlyWithinTheBounds) {
    const FsrsWeights w = FsrsScheduler::kDefaultWeights;
    EXPECT_EQ(fitWeightsFromText(fitWeightsText(w)), w);
    FsrsWeights wild = w;
    wild[20] = 0.05;  // below the decay's bound
    for (const std::string& text : {fitWeightsText(wild), std::string("1 2 3"), fitWeightsText(w) + " 4",
                                    std::string("nan") + fitWeightsText(w).substr(5), std::string()})
        EXPECT_FALSE(fitWeightsFromText(text)) << text;
}

}  // namespace
}  // namespace lexivo
