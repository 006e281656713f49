#pragma once
// One sitting of review: the words due today, the most overdue first, then new words up to the
// day's limit in the learner's own order of the catalogue. At most the day's number of reviews
// of due words is shown: when more are due (after a break), those least likely to be recalled
// now (lowest retrievability) come first and the rest wait for the next days, where they are
// weighed again with that day's due words. A word graded Again comes back later in the same
// sitting, after kAgainGap other cards (or at the end). The grades of the sitting can be taken
// back one by one, latest first: the card and the word's memory are as before that grade.
// Plain rules: the panel shows the current card, passes the grades and the time, and records
// the events gradeEvent() and undoEvent() make of what grade() and undo() did; the store's
// owner tells it (settle()) when the store kept another memory than the queue planned.
// A word failed earlier in the learner's day (graded Again, and not above Again since) is due
// again that same day: bringBackFirst() puts such words before all others in a later sitting;
// their schedule stays as the scheduler left it (due the next day).
//
//     ReviewQueue queue(words, newOrder, {.newWordsPerDay = 20, .newTakenUpToday = 0}, now);
//     while (!queue.finished()) queue.grade(Grade::Good, now);

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "study/FsrsScheduler.h"
#include "study/Grade.h"
#include "study/MemoryModel.h"
#include "study/PlannedStep.h"
#include "study/ProgressSummary.h"
#include "study/RandomDraw.h"
#include "study/StudyChoice.h"
#include "study/StudyEvent.h"

namespace lexivo {

class ReviewQueue {
public:
    static constexpr std::size_t kAgainGap = 5;
    static constexpr int kDefaultNewWordsPerDay = 20;
    static constexpr int kDefaultReviewsPerDay = 200;

    struct Limits {
        int newWordsPerDay = kDefaultNewWordsPerDay;
        int newTakenUpToday = 0;  // new words already graded for the first time today
        int reviewsPerDay = kDefaultReviewsPerDay;
        int reviewsDoneToday = 0;  // words already in review before today that were graded today
    };

    // The due words a sitting would show now, in the order it shows them, and how many due
    // words the day's cap holds back.
    struct DueWords {
        std::vector<std::string> shown;
        int heldBack = 0;
    };
    static DueWords dueWords(const std::vector<StudiedWord>& words, const Limits& limits, WallTime now);

    // Which words the sitting takes (see StudyChoice). A letter group brings its due words and
    // its new ones; the starred words come all, due or not (the due first, then the soonest due,
    // then starred new words); the hardest words come all, the hardest first, and no new ones.
    struct Selection {
        StudyChoice choice;
        std::set<std::string, std::less<>> starred;
    };

    ReviewQueue(const std::vector<StudiedWord>& words, const std::vector<std::string>& newWordOrder, Limits limits,
                WallTime now, const Selection& selection = {});

    bool finished() const { return next_ >= cards_.size(); }
    const std::string& current() const { return cards_[next_]; }
    const WordMemory& memoryOf(const std::string& english) const;
    // Cards still to show, the current one included (a word graded Again counts again).
    std::size_t remaining() const { return cards_.size() - next_; }

    // When the current card would fall due after each grade.
    int intervalDaysFor(Grade grade, WallTime now) const;
    // What a grade button says of when the current card comes back: "today" for Again (later in
    // this sitting, and first in any other sitting of the day), else the interval.
    std::string comesBackText(Grade grade, WallTime now) const;
    static constexpr const char* kAgainText = "today";

    // Puts these words (failedToday()'s) first, in this order, before any card was graded;
    // each once, wherever it stood in the queue.
    void bringBackFirst(const std::vector<std::string>& words);
    // The words whose last graded event of `now`'s learner's day is Again, in the order of
    // those events. `events` are oldest first; events of other days are passed over.
    static std::vector<std::string> failedToday(const std::vector<GradedReview>& events, WallTime now);
    // Grades the current card and moves on; returns the grade to record. The word's memory
    // is stepped with the program's model as it is now (currentMemoryModel), so a retention or
    // a fit chosen during the sitting counts from its next grade on.
    WordGrade grade(Grade grade, WallTime now);
    // Whether a grade of this sitting is left to take back.
    bool canUndo() const { return !steps_.empty(); }
    // Takes back the latest grade: its card is current again, the word's memory and the counts
    // are as before it. Returns the word whose grade to take back from the record.
    std::optional<std::string> undo();
    // The events that record the latest grade (only while canUndo()) and the undo of `english`
    // just made, each with what the queue worked out (study/PlannedStep), so that the store
    // makes the grade's step once and its owner can say when it kept something else.
    StudyEvent gradeEvent(StudySource source) const;
    StudyEvent undoEvent(const std::string& english, StudySource source, WallTime now) const;
    // The store kept `kept` where this queue planned `planned` for the word (its row had
    // changed under the sitting: a grade taken in by sync, another model): the word's memory
    // is the store's from here on, for its cards still to come and for an undo that goes back
    // to it. A word graded again since keeps the memory of that later grade: the store's
    // answer to it follows. A queue that never held `planned` (started afresh) is left as it is.
    void settle(const std::string& english, const WordMemory& planned, const WordMemory& kept);
    // Study more: up to `count` more new words at the end of the sitting, in the learner's
    // order; returns how many there were left to add.
    int addNewWords(int count);

    // Due words the day's cap keeps out of this sitting.
    int heldBack() const { return heldBack_; }

    // Words due today that the choice leaves out: they stay due for another sitting.
    int dueElsewhere() const { return dueElsewhere_; }

    int reviewed() const { return reviewed_; }
    int notAgain() const { return notAgain_; }
    // Words in review due during the day after `now`'s, as the words stand now.
    int dueTomorrow(WallTime now) const;

    // "1 d", "5 d", "2 w", "3 mo", "1.5 y": an interval as a grade button shows it.
    static std::string intervalText(int days);
    // The order new words come in: the most used first, or shuffled once per learner, or the
    // learner's own words first (all of them, then the most used). Kept as the preference
    // newWordOrder by name ("frequency", "shuffled", "ownWordsFirst").
    enum class NewWordOrder { Frequency, Shuffled, OwnWordsFirst };
    static std::optional<NewWordOrder> newWordOrderFromName(std::string_view name);
    // The order that stands: the preference when there is one; else a learner who has an order
    // drawn already keeps it, and a new learner gets the most used words first.
    static NewWordOrder newWordOrderFor(std::optional<NewWordOrder> preference, bool hasDrawnOrder);
    // The catalogue's English words, the most used first.
    static std::vector<std::string> frequencyOrder();
    // The catalogue's English words in an order drawn once per learner (new words are taken
    // up in it, so the catalogue is worked through without repeats).
    static std::vector<std::string> drawNewWordOrder(const RandomDraw& random);

private:
    // The cards of a choice other than all words (see Selection).
    void takeChosenWords(const std::vector<StudiedWord>& words, const Limits& limits, WallTime now,
                         const Selection& selection);
    static bool chosen(const std::string& english, const WordMemory& memory, const Selection& selection);

    // What a grade changed, to take it back, and what it planned, to record it.
    struct Step {
        std::string english;
        WordMemory before;
        std::size_t next;
        int reviewed;
        int notAgain;
        std::optional<std::size_t> cameBackAt;  // where an Again put the card again
        Grade grade;
        WallTime time;
        std::shared_ptr<const PlannedStep> plan;
    };

    std::map<std::string, WordMemory> words_;
    std::vector<std::string> cards_;
    std::vector<std::string> newWordOrder_;  // new words not yet in review
    std::size_t nextNew_ = 0;                // the next of them to take up
    std::size_t next_ = 0;
    int reviewed_ = 0;
    int notAgain_ = 0;
    int dueElsewhere_ = 0;
    int heldBack_ = 0;
    std::vector<Step> steps_;
};

}  // namespace lexivo
