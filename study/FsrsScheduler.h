#pragma once
// The review scheduler: FSRS-6 in long-term mode, by default with its published parameters
// and a desired retention of 0.9 (the learner's own parameters and retention are given to the
// constructor), whole-day intervals and no fuzz, so that the same history always gives the
// same schedule. Days between reviews are study days (04:00 boundaries, StudyDay.h), as the
// optimizer counts them. Pure code: the time of each review is passed in.
//
//     FsrsScheduler scheduler;
//     WordMemory word;                                      // a new word
//     word = scheduler.review(word, Grade::Good, now);      // S 2.3065, due in 2 days

#include <array>

#include "study/Grade.h"
#include "study/WordMemory.h"

namespace lexivo {

class FsrsScheduler {
public:
    using Weights = std::array<double, 21>;
    static constexpr Weights kDefaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    static constexpr double kDefaultRetention = 0.9;
    static constexpr double kMinimumRetention = 0.70;
    static constexpr double kMaximumRetention = 0.97;
    static constexpr int kMaximumInterval = 36500;
    static constexpr double kMinimumStability = 0.001;

    // `desiredRetention` is clamped to kMinimumRetention … kMaximumRetention.
    explicit FsrsScheduler(const Weights& weights = kDefaultWeights, double desiredRetention = kDefaultRetention);

    const Weights& weights() const { return w_; }
    double desiredRetention() const { return retention_; }

    // The word after a review graded `grade` at `now`. A review dated before the last one
    // counts as on the same day.
    WordMemory review(const WordMemory& word, Grade grade, WallTime now) const;

    // Probability of recall `elapsedDays` after a review that left stability `stability`.
    double retrievability(double elapsedDays, double stability) const;
    // Whole days until recall falls to the desired retention, 1 to kMaximumInterval.
    int intervalDays(double stability) const;
    // Study days from `last` to `now`: the 04:00 local boundaries between them, never negative
    // (23:00 then 09:00 the next morning is one day; 03:59 then 04:01 is one day too).
    static long elapsedDays(WallTime last, WallTime now);

    double initialStability(Grade grade) const;
    // Unclamped: the next-difficulty formula pulls towards D0(Easy) as it stands.
    double initialDifficulty(Grade grade) const;
    double nextDifficulty(double difficulty, Grade grade) const;
    double recallStability(double difficulty, double stability, double recall, Grade grade) const;
    double forgetStability(double difficulty, double stability, double recall) const;
    double sameDayStability(double stability, Grade grade) const;

private:
    WordMemory firstReview(const WordMemory& word, Grade grade, WallTime now) const;
    WordMemory laterReview(const WordMemory& word, Grade grade, WallTime now) const;
    WordMemory scheduled(WordMemory word, WallTime now) const;

    Weights w_;
    double retention_;
    double decay_;
    double factor_;
};

}  // namespace lexivo
