#pragma once
// A learner simulated day by day, to fill a progress store for charts and benchmarks: each day
// they review every word that has fallen due and take up a few new catalogue words, grading
// from a seeded random source (the same seed, the same history).
//
//     SimulatedLearner learner({.days = 30, .newWordsPerDay = 12});
//     store.recordAll(learner.history(end));

#include <cstdint>
#include <vector>

#include "study/StudyEvent.h"

namespace lexivo {

class SimulatedLearner {
public:
    struct Plan {
        int days = 30;
        int newWordsPerDay = 10;
        std::uint32_t seed = 1;
        // Out of 100: how often a review is graded Again, Hard and Easy (the rest is Good).
        int againPercent = 12;
        int hardPercent = 15;
        int easyPercent = 8;
    };

    explicit SimulatedLearner(Plan plan) : plan_(plan) {}

    // The events of the plan's days, the last of which is the day of `end`; the study of a day
    // starts at `end`'s time of day and takes a few seconds a word. Oldest first.
    std::vector<StudyEvent> history(WallTime end) const;

private:
    Plan plan_;
};

}  // namespace lexivo
