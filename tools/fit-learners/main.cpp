// lexivo-fit-learners: writes a simulated learner's reviews as the reference optimizer's CSV
// (card, time in milliseconds, rating, state, duration), for tools/fsrs-fixture/make-fit-fixture.mjs:
//
//     lexivo-fit-learners --list          # the learners' names, one a line
//     lexivo-fit-learners steady > steady.csv

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tools/fit-learners/SimulatedReviews.h"

int main(int argc, char** argv) {
    using namespace lexivo;
    if (argc != 2) {
        std::fprintf(stderr, "usage: lexivo-fit-learners --list | NAME\n");
        return 2;
    }
    const std::string_view wanted = argv[1];
    for (const LearnerPlan& plan : kFitLearners) {
        if (wanted == "--list") {
            std::printf("%.*s\n", static_cast<int>(plan.name.size()), plan.name.data());
            continue;
        }
        if (plan.name != wanted) continue;
        std::printf("card_id,review_time,review_rating,review_state,review_duration\n");
        std::unordered_map<std::string, int> cards;
        for (const GradedReview& review : simulateReviews(plan)) {
            const auto [card, isNew] = cards.try_emplace(review.english, static_cast<int>(cards.size()) + 1);
            std::printf("%d,%lld000,%d,%d,5000\n", card->second, static_cast<long long>(unixSeconds(review.time)),
                        gradeValue(review.grade), isNew ? 0 : 1);
        }
        return 0;
    }
    if (wanted == "--list") return 0;
    std::fprintf(stderr, "lexivo-fit-learners: no learner named %s\n", argv[1]);
    return 2;
}
