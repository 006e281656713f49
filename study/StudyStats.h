#pragma once
// The figures of the stats panel and `lexivo stats`, from the learner's progress as one read
// gives it (bounded whatever the length of the history): reviews a day over the last 30 days,
// words due a day over the next 30 (today's with the overdue ones), the words by how far they
// are learnt, and the hardest words.
//
//     const StudyStats stats = StudyStats::of(progress.summary, progress.words, catalogueSize);

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "study/ProgressSummary.h"

namespace lexivo {

struct StudyStats {
    static constexpr int kDays = ProgressSummary::kChartDays;
    static constexpr int kHardestWords = 10;
    // Stability below which a word in review is still being learnt (back within the week).
    static constexpr double kLearningStability = 7;

    struct HardWord {
        std::string english;
        double difficulty = 0;
        int lapses = 0;
    };

    StudyDay today;
    // Graded events on each of the last kDays days, oldest first (today last).
    std::array<int, kDays> reviewsByDay{};
    // Words due on each of the next kDays days, today first (with the overdue ones).
    std::array<int, kDays> dueByDay{};
    int newWords = 0;               // never graded: the catalogue's and the learner's own not yet in review
    int learning = 0;               // in review, stability under kLearningStability days
    int young = 0;                  // in review, stability from kLearningStability to kMatureStability days
    int mature = 0;                 // in review, stability of kMatureStability days or more
    std::vector<HardWord> hardest;  // the most difficult words in review, up to kHardestWords
    // Copied from the summary: reviews of words in review over the last 30 days, graded above Again.
    int retentionReviews = 0;
    int retainedReviews = 0;
    int dayStreak = 0;

    std::optional<double> retention() const;
    static StudyStats of(const ProgressSummary& summary, const std::vector<StudiedWord>& words, int wordsToLearn);
};

}  // namespace lexivo
