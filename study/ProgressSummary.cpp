/*
 * Turns word memories and graded reviews into one summary by two separate passes: words give the
 * counts of what is due, reviews give the chart, retention and streak. A whole history is first
 * split at the start of the chart into recent reviews, words graded earlier and a lookup of
 * studied days, then takes the same path as a history that arrives already split. The field today
 * must be set before either pass, since both measure days from it.
 */
#include "study/ProgressSummary.h"

#include "study/RecentReviews.h"

#include <memory>
#include <set>
#include <string_view>
#include <unordered_set>

namespace lexivo {
namespace {

using std::chrono::days;

void countWords(ProgressSummary& s, const std::vector<StudiedWord>& words) {
    const WallTime tomorrow = startOfStudyDay(s.today + days(1));
    const WallTime dayAfter = startOfStudyDay(s.today + days(2));
    for (const auto& word : words) {
        ++s.wordsSeen;
        const WordMemory& m = word.memory;
        if (m.state != MemoryState::Review || !m.due) continue;
        ++s.inReview;
        if (m.stability >= ProgressSummary::kMatureStability) ++s.mature;
        if (*m.due < tomorrow) ++s.dueToday;
        else if (*m.due < dayAfter) ++s.dueTomorrow;
        // Counts by learner's day, so an overdue word gives zero or less and stays off the chart;
        // tomorrow's words land in entry 0, those due in 30 days in entry 29.
        const auto ahead = (studyDayOf(*m.due) - s.today).count();  // 1: tomorrow
        if (ahead >= 1 && ahead <= ProgressSummary::kChartDays) ++s.dueByDay[static_cast<std::size_t>(ahead - 1)];
    }
}

// The study day of times that mostly follow one another: the local time is looked up once a
// day, not once a review.
class StudyDayCache {
public:
    StudyDay operator()(WallTime time) {
        if (time < start_ || time >= end_) {
            day_ = studyDayOf(time);
            start_ = startOfStudyDay(day_);
            end_ = startOfStudyDay(day_ + days(1));
        }
        return day_;
    }

private:
    StudyDay day_;
    // An empty range, start after end, makes the first call look the day up.
    WallTime start_ = WallTime::max();
    WallTime end_ = WallTime::min();
};

// Relies on the reviews being oldest first: whether a review counts for retention depends on the
// word having been graded before it.
void countReviews(ProgressSummary& s, const RecentReviews& recent) {
    // Words graded before the review at hand.
    std::unordered_set<std::string_view> reviewed(recent.gradedBefore.begin(), recent.gradedBefore.end());
    std::set<StudyDay> studyDays;
    StudyDayCache dayOf;
    // Today is one of the 30 days, hence 29 back: index 0 is 29 days ago and index 29 is today.
    const StudyDay firstChartDay = s.today - days(ProgressSummary::kChartDays - 1);
    for (const GradedReview& review : recent.reviews) {  // oldest first
        const StudyDay day = dayOf(review.time);
        studyDays.insert(day);
        if (day == s.today) ++s.reviewsToday;
        // insert() reports false for a word already present. This runs before the range check
        // below, so a review outside the chart still marks its word as graded.
        const bool wasInReview = !reviewed.insert(review.english).second;
        if (day < firstChartDay || day > s.today) continue;
        const auto index = static_cast<std::size_t>((day - firstChartDay).count());
        // Grade values start at 1, so Again fills column 0.
        ++s.reviewsByDay[index][static_cast<std::size_t>(gradeValue(review.grade) - 1)];
        if (wasInReview) {
            ++s.retentionReviews;
            if (review.grade != Grade::Again) ++s.retainedReviews;
        }
    }
    // A streak still stands on a day not yet studied: it counts up to yesterday. Days before
    // the chart's are asked of the history one at a time.
    const auto studied = [&](StudyDay day) {
        if (day >= firstChartDay) return studyDays.contains(day);
        return recent.studiedOn && recent.studiedOn(day);
    };
    // With nothing graded today the count starts at yesterday; if that day is empty too, the
    // streak is 0.
    StudyDay day = studied(s.today) ? s.today : s.today - days(1);
    while (studied(day)) {
        ++s.dayStreak;
        day -= days(1);
    }
}

}  // namespace

std::optional<double> ProgressSummary::retention() const {
    if (retentionReviews == 0) return std::nullopt;
    return static_cast<double>(retainedReviews) / retentionReviews;
}

WallTime recentReviewsFrom(WallTime now) {
    return startOfStudyDay(studyDayOf(now) - days(ProgressSummary::kChartDays - 1));
}

ProgressSummary ProgressSummary::of(const std::vector<StudiedWord>& words, const std::vector<GradedReview>& reviews,
                                    WallTime now) {
    const WallTime from = recentReviewsFrom(now);
    // Shared with the lambda below, which keeps the set alive as long as the function, and lets
    // copies of the function share one set.
    auto studiedDays = std::make_shared<std::set<StudyDay>>();
    RecentReviews recent;
    StudyDayCache dayOf;
    // Each review goes to one side of the chart's start, but its day is recorded either way, so a
    // streak can run back past the chart.
    for (const GradedReview& review : reviews) {
        studiedDays->insert(dayOf(review.time));
        if (review.time >= from) recent.reviews.push_back(review);
        else recent.gradedBefore.insert(review.english);
    }
    recent.studiedOn = [studiedDays](StudyDay day) { return studiedDays->contains(day); };
    return summaryFromRecent(words, recent, now);
}

ProgressSummary summaryFromRecent(const std::vector<StudiedWord>& words, const RecentReviews& recent, WallTime now) {
    ProgressSummary summary;
    summary.today = studyDayOf(now);
    countWords(summary, words);
    countReviews(summary, recent);
    return summary;
}

}  // namespace lexivo
