#pragma once
// How many reviews a day a desired retention brings: a simulation of the next days over the
// learner's own words with their memories, the new words a day taken up as the settings say,
// each review recalled with the probability the scheduler predicts (Good) or forgotten (Again).
// A seeded random source makes the same words give the same estimate; several runs are
// averaged so that a few hundred words give a steady figure.
//
//     const double perDay = estimatedReviewsPerDay(words, {.retention = 0.85, .newWordsPerDay = 20}, now);

#include <vector>

#include "study/MemoryModel.h"
#include "study/ProgressSummary.h"
#include "study/WallTime.h"

namespace lexivo {

struct WorkloadSettings {
    FsrsScheduler::Weights weights = FsrsScheduler::kDefaultWeights;
    double retention = FsrsScheduler::kDefaultRetention;
    int newWordsPerDay = 0;
    // New words still to take up (the catalogue's and the learner's own not yet studied).
    int newWordsLeft = 0;
    int days = 30;
};

// The mean number of reviews a day over the next `settings.days` study days, today first:
// reviews of words already in review (due today, overdue included, or falling due), and of
// the new words taken up meanwhile once they are in review; not their first grade.
double estimatedReviewsPerDay(const std::vector<StudiedWord>& words, const WorkloadSettings& settings, WallTime now);

}  // namespace lexivo
