#pragma once
// What a review would bring now, worked out once for the two places that show it: the review
// panel's queue and the progress card's figures. Both start from LearnerProgress, the part of
// the learner's history they need (read by storage/ProgressReader), and from the learner's
// settings; the card's figures are those of the queue the review would build.
//
//     const StudyPlan::CardFigures figures = StudyPlan::cardFigures(progress, settings, now);

#include <optional>
#include <string>
#include <vector>

#include "study/ProgressSummary.h"
#include "study/ReviewQueue.h"
#include "study/StudyChoice.h"
#include "study/StudyStats.h"

namespace lexivo {

// The learner's progress as of one moment, bounded whatever the length of the history: the
// words' memories, the marks and order they keep, today's counts and the summary's figures.
struct LearnerProgress {
    std::vector<StudiedWord> words;  // in byte order of the English word
    std::vector<std::string> starred;
    std::vector<std::string> newWordOrder;  // empty while none is kept
    int newTakenUpToday = 0;                // words graded for the first time today
    int reviewsDoneToday = 0;               // words in review before today, graded today by the review
    std::vector<std::string> failedToday;   // see ReviewQueue::failedToday
    int eventsAhead = 0;                    // events dated more than a day after the clock
    ProgressSummary summary;                // its day's counts, streak and chart the drill's too
    // The conjugation drill's items (study/VerbDrill) by key, as the words above.
    std::vector<StudiedWord> verbItems;
    int verbItemsTakenUpToday = 0;
    std::vector<std::string> verbItemsFailedToday;
    ProgressSummary verbSummary;  // of the items and their reviews alone
    // Set by a read that counts the words instead of reading them (the progress card's), when
    // `words` is left empty: today's due words among them, those of failedToday not due today
    // and the earliest due time in review. The summary's word counts come from the same count.
    struct WordCounts {
        int dueToday = 0;
        int failedNotDue = 0;
        std::optional<WallTime> nextDue;
    };
    std::optional<WordCounts> wordCounts;
};

class StudyPlan {
public:
    struct Settings {
        int newWordsPerDay = ReviewQueue::kDefaultNewWordsPerDay;  // study more's words included
        int reviewsPerDay = ReviewQueue::kDefaultReviewsPerDay;
        StudyChoice choice;
    };

    struct CardFigures {
        int due = 0;           // cards the review would show today that are not new
        int heldBack = 0;      // due words the day's cap keeps for later
        int dueElsewhere = 0;  // due words the learner's choice leaves out
        int newLeft = 0;       // new cards it would show (all new words: the day's allowance)
        int learnt = 0;
        int streak = 0;
        std::optional<WallTime> nextDue;
    };

    // The due words of the day, as every place that says them counts them: the card, the
    // review's summary and `stats`. `today` is what a review of all words would show today
    // (the words failed earlier today among them) under the day's cap, `heldBack` what the cap
    // keeps for later, `tomorrow` the words in review that fall due during the next study day.
    struct DueFigures {
        int today = 0;
        int heldBack = 0;
        int tomorrow = 0;
    };
    static DueFigures dueFigures(const std::vector<StudiedWord>& words, const std::vector<std::string>& failedToday,
                                 const Settings& settings, int reviewsDoneToday, WallTime now);
    static DueFigures dueFigures(const LearnerProgress& progress, const Settings& settings, WallTime now);
    // The stats' figures, today's due words counted as dueFigures counts them (before the cap).
    static StudyStats studyStats(const LearnerProgress& progress, WallTime now, int wordsToLearn);

    // The review's queue: the choice's due words under the day's cap, the new words in
    // `newWordOrder`, and the words failed earlier today first.
    static ReviewQueue reviewQueue(const LearnerProgress& progress, const Settings& settings,
                                   const std::vector<std::string>& newWordOrder, WallTime now);
    // A choice other than all words builds that queue: it needs the words read, not counted.
    static CardFigures cardFigures(const LearnerProgress& progress, const Settings& settings, WallTime now);
};

}  // namespace lexivo
