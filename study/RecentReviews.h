#pragma once
// The summary's figures from the part of a history they look at, so that a long history costs
// no more than a short one: the graded events from recentReviewsFrom(now) on (the chart's
// days), oldest first; the words among them graded before that moment (their next grade counts
// for retention); and whether an older day had a graded event (asked day by day, only for a
// streak that long). ProgressSummary::of() over a whole history gives the same figures.
//
//     const ProgressSummary summary = summaryFromRecent(words, recent, now);

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "study/ProgressSummary.h"

namespace lexivo {

struct RecentReviews {
    std::vector<GradedReview> reviews;
    std::set<std::string, std::less<>> gradedBefore;
    std::function<bool(StudyDay)> studiedOn;
};

// The start of the chart's first day.
WallTime recentReviewsFrom(WallTime now);
ProgressSummary summaryFromRecent(const std::vector<StudiedWord>& words, const RecentReviews& recent, WallTime now);

}  // namespace lexivo
