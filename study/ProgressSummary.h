#pragma once
// What the learner has studied and what falls due, computed from the words' memories and the
// events, as of a moment. Days are the learner's days (see StudyDay.h).
//
//     const ProgressSummary summary = ProgressSummary::of(words, events, now);

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "study/StudyDay.h"
#include "study/StudyEvent.h"
#include "study/WordMemory.h"

namespace lexivo {

struct StudiedWord {
    std::string english;
    WordMemory memory;
};

struct ProgressSummary {
    static constexpr int kChartDays = 30;
    static constexpr double kMatureStability = 21;

    StudyDay today;
    int wordsSeen = 0;     // every word with a record, flash cards seen included
    int inReview = 0;      // graded at least once
    int mature = 0;        // in review with stability of kMatureStability days or more
    int dueToday = 0;      // due before the next day starts, overdue included
    int dueTomorrow = 0;   // due during the next day
    int reviewsToday = 0;  // graded events today
    // Over the last 30 days, reviews of words already in review, and those graded above Again.
    int retentionReviews = 0;
    int retainedReviews = 0;
    int dayStreak = 0;  // days in a row with a graded event, up to today (or yesterday)

    // Graded events on each of the last kChartDays days (oldest first), by grade (Again to Easy).
    std::array<std::array<int, 4>, kChartDays> reviewsByDay{};
    // Words falling due on each of the next kChartDays days (tomorrow first).
    std::array<int, kChartDays> dueByDay{};

    // The share of retained reviews, or nothing without any.
    std::optional<double> retention() const;

    static ProgressSummary of(const std::vector<StudiedWord>& words, const std::vector<GradedReview>& reviews,
                              WallTime now);
};

}  // namespace lexivo
