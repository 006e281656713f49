#pragma once
// Learners simulated for testing the memory model's fit: each learner's memory follows a known
// parameter set unlike the defaults, while the words are scheduled as Lexivo schedules them
// (the defaults, 90 % retention), so the fit has something to find. Every due word is reviewed
// on its day, a few new words come each day, and a word forgotten in review comes back once
// later in the session. Seeded: the same plan gives the same reviews on every run.
//
//     std::vector<GradedReview> reviews = simulateReviews(kFitLearners[0]);

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "study/FsrsFit.h"
#include "study/StudyEvent.h"

namespace lexivo {

struct LearnerPlan {
    std::string_view name;
    std::uint32_t seed = 1;
    int words = 2000;
    int newWordsPerDay = 20;
    int days = 200;
    FsrsWeights truth{};  // how this learner's memory really behaves
};

extern const std::array<LearnerPlan, 3> kFitLearners;

// Oldest first; sessions start at various hours, a late one running past midnight.
std::vector<GradedReview> simulateReviews(const LearnerPlan& plan);

// Study days as the simulation counts them: 04:00 UTC boundaries.
std::int64_t simulatedStudyDay(WallTime time);

}  // namespace lexivo
