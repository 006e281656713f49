/*
 * Works out the review queue and the progress card's figures from the same limits and word
 * selection. For the choice of all words the card counts the due words directly; for a narrower
 * choice it builds a queue without new words and reads the figures off that. Nothing is kept
 * between calls, and the moment is passed in as `now`.
 */
#include "study/StudyPlan.h"

#include <algorithm>

#include "study/CatalogueWords.h"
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
int failedNotDue(const LearnerProgress& progress, WallTime now) {
    // Steps to the next date and asks for its start instead of adding 24 hours, because a day on
    // which the clocks change is 23 or 25 hours long.
    const WallTime tomorrow = startOfStudyDay(studyDayOf(now) + std::chrono::days(1));
    const auto& failed = progress.failedToday;
    int count = 0;
    // Words due before tomorrow's start are passed over, since cardFigures() adds this count to
    // the due words and would count them twice. A word failed at 22:00 and due at 03:00 is left
    // out; one due at 04:00 or later, or with no due time, is counted.
    for (const auto& word : progress.words)
        if (std::find(failed.begin(), failed.end(), word.english) != failed.end() &&
            !(word.memory.due && *word.memory.due < tomorrow))
            ++count;
    return count;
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

StudyPlan::CardFigures StudyPlan::cardFigures(const LearnerProgress& progress, const Settings& settings, WallTime now) {
    CardFigures c;
    ReviewQueue::Limits limits = limitsOf(progress, settings);
    const ReviewQueue::DueWords due = ReviewQueue::dueWords(progress.words, limits, now);
    c.due = static_cast<int>(due.shown.size()) + failedNotDue(progress, now);
    c.heldBack = due.heldBack;
    c.learnt = progress.summary.mature;
    c.streak = progress.summary.dayStreak;
    const int unseen = static_cast<int>(catalogueEnglishWords().size()) - progress.summary.inReview;
    // Both the day's allowance and the unseen words limit this: 10 a day with 4 taken up leaves 6,
    // or 3 if only 3 words are unseen. The inner max matters because std::clamp needs an upper
    // bound no lower than its lower one.
    c.newLeft = std::clamp(settings.newWordsPerDay - progress.newTakenUpToday, 0, std::max(0, unseen));
    if (settings.choice.kind() != StudyChoice::Kind::All) {
        // The cards of the choice that are not new, as the review would bring them.
        limits.newWordsPerDay = 0;
        // With no new-word order and an allowance of 0, remaining() counts no new words, which
        // newLeft reports separately.
        const ReviewQueue queue(progress.words, {}, limits, now, selectionOf(progress, settings));
        c.due = static_cast<int>(queue.remaining());
        c.heldBack = queue.heldBack();
        c.dueElsewhere = queue.dueElsewhere();
        if (settings.choice.kind() == StudyChoice::Kind::Hardest) c.newLeft = 0;
    }
    c.nextDue = nextDueOf(progress.words);
    return c;
}

}  // namespace lexivo
