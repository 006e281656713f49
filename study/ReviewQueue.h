#pragma once
// One sitting of review: the words due today, the most overdue first, then new words up to the
// day's limit in the learner's own order of the catalogue. A word graded Again comes back later
// in the same sitting, after kAgainGap other cards (or at the end). Plain rules: the panel shows
// the current card, passes the grades and the time, and records what grade() returns.
//
//     ReviewQueue queue(words, newOrder, {.newWordsPerDay = 20, .newTakenUpToday = 0}, now);
//     while (!queue.finished()) queue.grade(Grade::Good, now);

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "study/FsrsScheduler.h"
#include "study/Grade.h"
#include "study/ProgressSummary.h"
#include "study/RandomDraw.h"
#include "study/StudyChoice.h"

namespace lexivo {

class ReviewQueue {
public:
    static constexpr std::size_t kAgainGap = 5;
    static constexpr int kDefaultNewWordsPerDay = 20;

    struct Limits {
        int newWordsPerDay = kDefaultNewWordsPerDay;
        int newTakenUpToday = 0;  // new words already graded for the first time today
    };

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
    // Grades the current card and moves on; returns the grade to record.
    WordGrade grade(Grade grade, WallTime now);

    // Words due today that the choice leaves out: they stay due for another sitting.
    int dueElsewhere() const { return dueElsewhere_; }

    int reviewed() const { return reviewed_; }
    int notAgain() const { return notAgain_; }
    // Words in review due during the day after `now`'s, as the words stand now.
    int dueTomorrow(WallTime now) const;

    // "1 d", "5 d", "2 w", "3 mo", "1.5 y": an interval as a grade button shows it.
    static std::string intervalText(int days);
    // The order new words come in: the most used first, or shuffled once per learner. Kept as
    // the preference newWordOrder by name ("frequency", "shuffled").
    enum class NewWordOrder { Frequency, Shuffled };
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
    static bool chosen(const std::string& english, const WordMemory& memory, const Selection& selection);

    FsrsScheduler scheduler_;
    std::map<std::string, WordMemory> words_;
    std::vector<std::string> cards_;
    std::size_t next_ = 0;
    int reviewed_ = 0;
    int notAgain_ = 0;
    int dueElsewhere_ = 0;
};

}  // namespace lexivo
