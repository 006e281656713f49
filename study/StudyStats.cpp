/*
 * Turns a ready ProgressSummary and the studied words into the figures the stats show. Daily
 * counts, retention and streak are carried over from the summary, while the maturity groups, the
 * new words and the hardest list come from the words themselves. Nothing is kept between calls.
 */
#include "study/StudyStats.h"

#include <algorithm>
#include <tuple>

namespace lexivo {

std::optional<double> StudyStats::retention() const {
    if (retentionReviews == 0) return std::nullopt;
    return static_cast<double>(retainedReviews) / retentionReviews;
}

// `wordsToLearn`: the catalogue's words and the learner's own, studied or not.
StudyStats StudyStats::of(const ProgressSummary& summary, const std::vector<StudiedWord>& words, int wordsToLearn) {
    StudyStats s;
    s.today = summary.today;
    for (std::size_t day = 0; day < summary.reviewsByDay.size(); ++day)
        for (const int count : summary.reviewsByDay[day]) s.reviewsByDay[day] += count;
    s.dueByDay[0] = summary.dueToday;
    // The summary's array begins with tomorrow, so it is read one place back: dueByDay[1] takes
    // its entry 0.
    for (std::size_t day = 1; day < s.dueByDay.size(); ++day) s.dueByDay[day] = summary.dueByDay[day - 1];
    s.retentionReviews = summary.retentionReviews;
    s.retainedReviews = summary.retainedReviews;
    s.dayStreak = summary.dayStreak;
    std::vector<const StudiedWord*> inReview;
    for (const auto& word : words) {
        if (word.memory.state != MemoryState::Review) continue;
        inReview.push_back(&word);
        const double stability = word.memory.stability;
        if (stability >= ProgressSummary::kMatureStability) ++s.mature;
        else if (stability >= kLearningStability) ++s.young;
        else ++s.learning;
    }
    // Held at zero in case more words are in review than wordsToLearn counts. With 3000 to learn
    // and 120 in review, 2880 are new.
    s.newWords = std::max(0, wordsToLearn - static_cast<int>(inReview.size()));
    // The most difficult first; of two alike, the one forgotten more often, then the less stable.
    const auto harder = [](const StudiedWord* a, const StudiedWord* b) {
        const WordMemory &x = a->memory, &y = b->memory;
        // The swapped sides put higher difficulty and more lapses first; the English word settles
        // full ties, so the list does not depend on the input order.
        return std::tie(y.difficulty, y.lapses, x.stability, a->english) <
               std::tie(x.difficulty, x.lapses, y.stability, b->english);
    };
    const std::size_t shown = std::min<std::size_t>(kHardestWords, inReview.size());
    std::partial_sort(inReview.begin(), inReview.begin() + static_cast<std::ptrdiff_t>(shown), inReview.end(), harder);
    for (std::size_t i = 0; i < shown; ++i)
        s.hardest.push_back({inReview[i]->english, inReview[i]->memory.difficulty, inReview[i]->memory.lapses});
    return s;
}

}  // namespace lexivo
