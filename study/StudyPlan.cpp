#include "study/StudyPlan.h"

#include <algorithm>

#include "study/CatalogueWords.h"
#include "study/OwnWords.h"
#include "study/StudyDay.h"

namespace lexivo {
namespace {

ReviewQueue::Limits limitsOf(const LearnerProgress& progress, const StudyPlan::Settings& settings) {
    return {.newWordsPerDay = settings.newWordsPerDay,
            .newTakenUpToday = progress.newTakenUpToday,
            .reviewsPerDay = settings.reviewsPerDay,
            .reviewsDoneToday = progress.reviewsDoneToday};
}

ReviewQueue::Selection selectionOf(const LearnerProgress& progress, const StudyPlan::Settings& settings) {
    return {settings.choice, {progress.starred.begin(), progress.starred.end()}};
}

// Words failed today whose schedule says a later day: the review brings them back today.
int failedNotDue(const std::vector<StudiedWord>& words, const std::vector<std::string>& failed, WallTime now) {
    const WallTime tomorrow = startOfStudyDay(studyDayOf(now) + std::chrono::days(1));
    int count = 0;
    for (const auto& word : words)
        if (std::find(failed.begin(), failed.end(), word.english) != failed.end() &&
            !(word.memory.due && *word.memory.due < tomorrow))
            ++count;
    return count;
}

// Today's due words under the day's cap, counted as ReviewQueue::dueWords takes them: the card
// needs how many, not which (nor how likely each is to be recalled).
int dueCount(const std::vector<StudiedWord>& words, WallTime now) {
    const WallTime tomorrow = startOfStudyDay(studyDayOf(now) + std::chrono::days(1));
    int count = 0;
    for (const auto& word : words)
        if (word.memory.state == MemoryState::Review && word.memory.due && *word.memory.due < tomorrow) ++count;
    return count;
}

// The catalogue is built in: its size is counted once.
int catalogueSize() {
    static const int size = static_cast<int>(catalogueEnglishWords().size());
    return size;
}

// Looks at the words in review whatever the choice; the time found may already be past, and is
// empty when no such word has a due time.
std::optional<WallTime> nextDueOf(const std::vector<StudiedWord>& words) {
    std::optional<WallTime> next;
    for (const auto& word : words)
        if (word.memory.state == MemoryState::Review && word.memory.due && (!next || *word.memory.due < *next))
            next = word.memory.due;
    return next;
}

}  // namespace

ReviewQueue StudyPlan::reviewQueue(const LearnerProgress& progress, const Settings& settings,
                                   const std::vector<std::string>& newWordOrder, WallTime now) {
    ReviewQueue queue(progress.words, newWordOrder, limitsOf(progress, settings), now, selectionOf(progress, settings));
    queue.bringBackFirst(progress.failedToday);
    return queue;
}

StudyPlan::DueFigures StudyPlan::dueFigures(const std::vector<StudiedWord>& words,
                                            const std::vector<std::string>& failedToday, const Settings& settings,
                                            int reviewsDoneToday, WallTime now) {
    const ReviewQueue::Limits limits{.reviewsPerDay = settings.reviewsPerDay, .reviewsDoneToday = reviewsDoneToday};
    const ReviewQueue::DueWords due = ReviewQueue::dueWords(words, limits, now);
    return {.today = static_cast<int>(due.shown.size()) + failedNotDue(words, failedToday, now),
            .heldBack = due.heldBack,
            .tomorrow = ProgressSummary::of(words, {}, now).dueTomorrow};
}

StudyPlan::DueFigures StudyPlan::dueFigures(const LearnerProgress& progress, const Settings& settings, WallTime now) {
    return dueFigures(progress.words, progress.failedToday, settings, progress.reviewsDoneToday, now);
}

StudyStats StudyPlan::studyStats(const LearnerProgress& progress, WallTime now, int wordsToLearn) {
    StudyStats stats = StudyStats::of(progress.summary, progress.words, wordsToLearn);
    // The words failed earlier today come back today although not due: the review brings them.
    stats.dueByDay[0] += failedNotDue(progress.words, progress.failedToday, now);
    return stats;
}

StudyPlan::CardFigures StudyPlan::cardFigures(const LearnerProgress& progress, const Settings& settings, WallTime now) {
    CardFigures c;
    // Today's due words as dueFigures counts them; the card does not say tomorrow's.
    const auto& counted = progress.wordCounts;
    const int due = counted ? counted->dueToday : dueCount(progress.words, now);
    const int room = std::max(0, settings.reviewsPerDay - progress.reviewsDoneToday);
    c.due = std::min(due, room) +
            (counted ? counted->failedNotDue : failedNotDue(progress.words, progress.failedToday, now));
    c.heldBack = std::max(0, due - room);
    c.learnt = progress.summary.mature;
    c.streak = progress.summary.dayStreak;
    const int unseen = catalogueSize() - progress.summary.inReview;
    c.newLeft = std::clamp(settings.newWordsPerDay - progress.newTakenUpToday, 0, std::max(0, unseen));
    if (settings.choice.kind() != StudyChoice::Kind::All) {
        // The queue the review would build, counted: the choice's cards that are not new, and
        // only the new words the choice holds (a starred review takes the starred new words,
        // not the day's allowance).
        const ReviewQueue queue = reviewQueue(progress, settings, withOwnWords(catalogueEnglishWords()), now);
        ReviewQueue::Limits known = limitsOf(progress, settings);
        known.newWordsPerDay = 0;
        ReviewQueue notNew(progress.words, {}, known, now, selectionOf(progress, settings));
        notNew.bringBackFirst(progress.failedToday);
        c.due = static_cast<int>(notNew.remaining());
        c.newLeft = static_cast<int>(queue.remaining()) - c.due;
        c.heldBack = notNew.heldBack();
        c.dueElsewhere = notNew.dueElsewhere();
    }
    c.nextDue = counted ? counted->nextDue : nextDueOf(progress.words);
    return c;
}

}  // namespace lexivo
