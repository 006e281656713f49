#pragma once
// One sitting of review: the words due today, the most overdue first, then new words up to the
// day's limit in the learner's own order of the catalogue. A word graded Again comes back later
// in the same sitting, after kAgainGap other cards (or at the end). Plain rules: the panel shows
// the current card, passes the grades and the time, and records what grade() returns.
// A word failed earlier in the learner's day (graded Again, and not above Again since) is due
// again that same day: bringBackFirst() puts such words before all others in a later sitting;
// their schedule stays as the scheduler left it (due the next day).
//
//     ReviewQueue queue(words, newOrder, {.newWordsPerDay = 20, .newTakenUpToday = 0}, now);
//     while (!queue.finished()) queue.grade(Grade::Good, now);

#include <map>
#include <string>
#include <vector>

#include "study/FsrsScheduler.h"
#include "study/Grade.h"
#include "study/ProgressSummary.h"
#include "study/RandomDraw.h"

namespace lexivo {

class ReviewQueue {
public:
    static constexpr std::size_t kAgainGap = 5;
    static constexpr int kDefaultNewWordsPerDay = 20;

    struct Limits {
        int newWordsPerDay = kDefaultNewWordsPerDay;
        int newTakenUpToday = 0;  // new words already graded for the first time today
    };

    ReviewQueue(const std::vector<StudiedWord>& words, const std::vector<std::string>& newWordOrder, Limits limits,
                WallTime now);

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
    // Grades the current card and moves on; returns the grade to record.
    WordGrade grade(Grade grade, WallTime now);

    int reviewed() const { return reviewed_; }
    int notAgain() const { return notAgain_; }
    // Words in review due during the day after `now`'s, as the words stand now.
    int dueTomorrow(WallTime now) const;

    // "1 d", "5 d", "2 w", "3 mo", "1.5 y": an interval as a grade button shows it.
    static std::string intervalText(int days);
    // The catalogue's English words in an order drawn once per learner (new words are taken
    // up in it, so the catalogue is worked through without repeats).
    static std::vector<std::string> drawNewWordOrder(const RandomDraw& random);

private:
    FsrsScheduler scheduler_;
    std::map<std::string, WordMemory> words_;
    std::vector<std::string> cards_;
    std::size_t next_ = 0;
    int reviewed_ = 0;
    int notAgain_ = 0;
};

}  // namespace lexivo
