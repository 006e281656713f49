/*
 * Runs one review sitting over a list of cards and a position in it. The constructor fills the
 * list with due or chosen words and then new ones; grade() reschedules the card at the position,
 * moves on and pushes a step, and undo() pops that step to restore what it saved. gradeEvent() and
 * undoEvent() describe the latest change for the store, and settle() brings the sitting in line
 * with the memory the store kept. The memories in words_ change with each grade, so intervals and
 * counts follow the sitting.
 */
#include "study/ReviewQueue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "study/CatalogueWords.h"
#include "study/StudyDay.h"
#include "vocabulary/WordRanks.h"

namespace lexivo {

// Sorts twice: by recall to decide which words fit under the day's cap, then by due time to decide
// the order they are shown in. With 5 words due and room for 3, the 2 most likely to be recalled
// are held back.
ReviewQueue::DueWords ReviewQueue::dueWords(const std::vector<StudiedWord>& words, const Limits& limits, WallTime now) {
    const FsrsScheduler scheduler = currentMemoryModel().scheduler();
    // The limit is the start of the next study day, not `now`, so a word due later today is
    // already included.
    const WallTime tomorrow = startOfStudyDay(studyDayOf(now) + std::chrono::days(1));
    struct Due {
        double recall;
        WallTime when;
        const std::string* english;
    };
    std::vector<Due> due;
    for (const auto& word : words) {
        const WordMemory& m = word.memory;
        if (m.state != MemoryState::Review || !m.due || *m.due >= tomorrow) continue;
        // A word without a last review counts as reviewed 0 days ago.
        const long t = m.lastReview ? FsrsScheduler::elapsedDays(*m.lastReview, now) : 0;
        due.push_back({scheduler.retrievability(static_cast<double>(t), m.stability), *m.due, &word.english});
    }
    // More reviews done than the cap allows must give 0: with a cap of 100 and 110 done, -10 cast
    // to an unsigned size would become a huge room.
    const auto room = static_cast<std::size_t>(std::max(0, limits.reviewsPerDay - limits.reviewsDoneToday));
    DueWords result;
    if (due.size() > room) {
        // The least likely to be recalled first; the rest wait for the next days.
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
            if (a.recall != b.recall) return a.recall < b.recall;
            return a.when < b.when;
        });
        result.heldBack = static_cast<int>(due.size() - room);
        due.resize(room);
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        if (a.when != b.when) return a.when < b.when;  // the most overdue first
        return *a.english < *b.english;
    });
    for (const auto& d : due) result.shown.push_back(*d.english);
    return result;
}

// words_ must be filled before the new words are gathered, because that loop looks up there which
// words are already in review.
ReviewQueue::ReviewQueue(const std::vector<StudiedWord>& words, const std::vector<std::string>& newWordOrder,
                         Limits limits, WallTime now, const Selection& selection) {
    using Kind = StudyChoice::Kind;
    const Kind kind = selection.choice.kind();
    for (const auto& word : words) words_[word.english] = word.memory;
    if (kind == Kind::All) {
        DueWords due = dueWords(words, limits, now);
        cards_ = std::move(due.shown);
        heldBack_ = due.heldBack;
    } else {
        takeChosenWords(words, limits, now, selection);
    }
    // newWordOrder_ stays empty in this case, so a later addNewWords() adds nothing either.
    if (kind == Kind::Hardest) return;  // hard words are words already in review
    // New words not yet in review, each once, in the learner's order.
    std::set<std::string_view> taken;
    for (const auto& english : newWordOrder) {
        // A word with a record that is not in review, such as one merely seen, still counts as
        // new.
        const auto found = words_.find(english);
        if (found != words_.end() && found->second.state == MemoryState::Review) continue;
        if (!chosen(english, found == words_.end() ? WordMemory{} : found->second, selection)) continue;
        if (!taken.insert(english).second) continue;
        newWordOrder_.push_back(english);
    }
    addNewWords(std::max(0, limits.newWordsPerDay - limits.newTakenUpToday));
}

// Returns how many were really added, fewer than `count` once the order runs out. nextNew_ keeps
// its place between calls, so a further call goes on with the next new words.
int ReviewQueue::addNewWords(int count) {
    int added = 0;
    while (added < count && nextNew_ < newWordOrder_.size()) {
        cards_.push_back(newWordOrder_[nextNew_++]);
        ++added;
    }
    return added;
}

// Splits the words in review into those of the choice and the rest, and counts in dueElsewhere_
// the rest that are due by the end of today. The hardest words ignore the day's cap; starred words
// keep it for the due ones, and those not yet due follow without a cap.
void ReviewQueue::takeChosenWords(const std::vector<StudiedWord>& words, const Limits& limits, WallTime now,
                                  const Selection& selection) {
    const WallTime tomorrow = startOfStudyDay(studyDayOf(now) + std::chrono::days(1));
    std::vector<StudiedWord> inChoice;
    for (const auto& word : words) {
        const WordMemory& m = word.memory;
        if (m.state != MemoryState::Review) continue;
        if (chosen(word.english, m, selection)) inChoice.push_back(word);
        else if (m.due && *m.due < tomorrow) ++dueElsewhere_;
    }
    if (selection.choice.kind() == StudyChoice::Kind::Hardest) {
        // All of them, due or not, the hardest first.
        std::stable_sort(inChoice.begin(), inChoice.end(), [](const StudiedWord& a, const StudiedWord& b) {
            return StudyChoice::harder(a.memory, b.memory);
        });
        for (const auto& word : inChoice) cards_.push_back(word.english);
        return;
    }
    // The due words of the choice under the day's cap, as without a choice.
    DueWords due = dueWords(inChoice, limits, now);
    cards_ = std::move(due.shown);
    heldBack_ = due.heldBack;
    if (selection.choice.kind() != StudyChoice::Kind::Starred) return;
    // Then the starred words not due yet, the soonest due first.
    std::vector<std::pair<WallTime, std::string>> notDue;
    // A word without a due time is given the start of tomorrow, which puts it ahead of words due
    // later than that; equal times are ordered by the English text.
    for (const auto& word : inChoice)
        if (!word.memory.due || *word.memory.due >= tomorrow)
            notDue.emplace_back(word.memory.due.value_or(tomorrow), word.english);
    std::sort(notDue.begin(), notDue.end());
    for (auto& [when, english] : notDue) cards_.push_back(std::move(english));
}

bool ReviewQueue::chosen(const std::string& english, const WordMemory& memory, const Selection& selection) {
    switch (selection.choice.kind()) {
        case StudyChoice::Kind::All: return true;
        case StudyChoice::Kind::LetterGroup: return selection.choice.holdsLetterOf(english);
        case StudyChoice::Kind::Starred: return selection.starred.contains(english);
        case StudyChoice::Kind::Hardest: return StudyChoice::isHard(memory);
    }
    return true;
}

// An unknown word gives a shared empty memory, so callers need no separate case for new words.
const WordMemory& ReviewQueue::memoryOf(const std::string& english) const {
    static const WordMemory none;
    const auto found = words_.find(english);
    return found == words_.end() ? none : found->second;
}

// Tries the grade on the current card without recording it. Part days are cut off: a due time 3
// days and 20 hours ahead gives 3.
int ReviewQueue::intervalDaysFor(Grade grade, WallTime now) const {
    const WordMemory after = currentMemoryModel().scheduler().review(memoryOf(current()), grade, now);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(*after.due - now).count());
}

std::string ReviewQueue::comesBackText(Grade grade, WallTime now) const {
    return grade == Grade::Again ? std::string(kAgainText) : intervalText(intervalDaysFor(grade, now));
}

// Puts the words, each once, at the front of the cards still ahead, and leaves the cards already
// passed alone. With a passed and b, c, d ahead, {d, x, d} gives a, d, x, b, c.
void ReviewQueue::bringBackFirst(const std::vector<std::string>& words) {
    std::vector<std::string> first;
    for (const auto& english : words)
        if (std::find(first.begin(), first.end(), english) == first.end()) first.push_back(english);
    const auto ahead = cards_.begin() + static_cast<std::ptrdiff_t>(next_);
    // Waiting copies go first, so that a word brought back is not also asked at its old place.
    cards_.erase(std::remove_if(ahead, cards_.end(),
                                [&first](const std::string& english) {
                                    return std::find(first.begin(), first.end(), english) != first.end();
                                }),
                 cards_.end());
    // The position is worked out anew because the erase may have made `ahead` invalid.
    cards_.insert(cards_.begin() + static_cast<std::ptrdiff_t>(next_), first.begin(), first.end());
}

// Expects the events oldest first, since a later grade of a word today overrides its earlier ones.
// Again for a, b and a gives b, a; a Good for b after that leaves only a.
std::vector<std::string> ReviewQueue::failedToday(const std::vector<GradedReview>& events, WallTime now) {
    const WallTime start = startOfStudyDay(studyDayOf(now));
    const WallTime end = startOfStudyDay(studyDayOf(now) + std::chrono::days(1));
    std::vector<std::string> failed;  // in the order of their last Again
    for (const GradedReview& event : events) {
        if (event.time < start || event.time >= end) continue;
        std::erase(failed, event.english);
        if (event.grade == Grade::Again) failed.push_back(event.english);
    }
    return failed;
}

// Needs a card at next_. The scheduler's step is made once here, and its result goes both into
// words_ and into the plan the store receives.
WordGrade ReviewQueue::grade(Grade grade, WallTime now) {
    // A copy, because the insert further down may move the strings in cards_.
    const std::string english = cards_[next_];
    const MemoryModel model = currentMemoryModel();
    const WordMemory before = memoryOf(english);
    const WordMemory after = model.scheduler().review(before, grade, now);
    auto plan = std::make_shared<const PlannedStep>(PlannedStep{before, after, model});
    // The step must take the position and counters before they change below, as undo() puts back
    // exactly these values.
    Step step{english, before, next_, reviewed_, notAgain_, std::nullopt, grade, now, std::move(plan)};
    words_[english] = after;
    ++reviewed_;
    if (grade != Grade::Again) ++notAgain_;
    ++next_;
    if (grade == Grade::Again) {
        // next_ is already past the graded card, so kAgainGap other cards come before the word
        // returns; when fewer are left, it goes to the end.
        const std::size_t back = std::min(next_ + kAgainGap, cards_.size());
        cards_.insert(cards_.begin() + static_cast<std::ptrdiff_t>(back), english);
        step.cameBackAt = back;
    }
    steps_.push_back(std::move(step));
    return {english, grade};
}

// Takes back one grade, the latest, and can be repeated until no step is left, when it returns
// nothing.
std::optional<std::string> ReviewQueue::undo() {
    if (steps_.empty()) return std::nullopt;
    Step step = std::move(steps_.back());
    steps_.pop_back();
    words_[step.english] = step.before;
    // Later grades are taken back first and new words only ever go to the end, so the card an
    // Again put back is still where it was put.
    if (step.cameBackAt) cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(*step.cameBackAt));
    next_ = step.next;
    reviewed_ = step.reviewed;
    notAgain_ = step.notAgain;
    return step.english;
}

// Call it after grade() and before any undo(): it reads the last step, and there must be one.
StudyEvent ReviewQueue::gradeEvent(StudySource source) const {
    const Step& latest = steps_.back();
    return {.english = latest.english,
            .time = latest.time,
            .source = source,
            .grade = latest.grade,
            .undoesLastGrade = false,
            .id = {},
            .planned = latest.plan};
}

// Call it after undo(), when words_ holds the restored memory again; that memory is then both ends
// of the plan.
StudyEvent ReviewQueue::undoEvent(const std::string& english, StudySource source, WallTime now) const {
    const WordMemory& back = memoryOf(english);
    return {.english = english,
            .time = now,
            .source = source,
            .grade = std::nullopt,
            .undoesLastGrade = true,
            .id = {},
            .planned = std::make_shared<const PlannedStep>(PlannedStep{back, back, currentMemoryModel()})};
}

void ReviewQueue::settle(const std::string& english, const WordMemory& planned, const WordMemory& kept) {
    // A later grade of the word, taken back, goes back to what the store kept, not to the plan.
    for (Step& step : steps_)
        if (step.english == english && step.before == planned) step.before = kept;
    // Comparing with the plan by value leaves the word alone when another grade has already given
    // it a newer memory.
    const auto found = words_.find(english);
    if (found != words_.end() && found->second == planned) found->second = kept;
}

// Counts from the memories as this sitting has left them, so a word just graded counts under its
// new due time.
int ReviewQueue::dueTomorrow(WallTime now) const {
    std::vector<StudiedWord> words;
    words.reserve(words_.size());
    for (const auto& [english, memory] : words_) words.push_back({english, memory});
    return ProgressSummary::of(words, {}, now).dueTomorrow;
}

// Picks the unit by length and rounds to it: 13 gives "13 d", 20 gives "3 w" (20 / 7 = 2.86), 100
// gives "3 mo" (100 / 30.4 = 3.29) and 400 gives "1.1 y".
std::string ReviewQueue::intervalText(int days) {
    char text[32];
    if (days < 14) std::snprintf(text, sizeof text, "%d d", days);
    else if (days < 60) std::snprintf(text, sizeof text, "%d w", static_cast<int>(std::lround(days / 7.0)));
    else if (days < 365) std::snprintf(text, sizeof text, "%d mo", static_cast<int>(std::lround(days / 30.4)));
    else std::snprintf(text, sizeof text, "%.1f y", days / 365.0);
    return text;
}

// An unknown name gives nothing, which newWordOrderFor() takes as no preference.
std::optional<ReviewQueue::NewWordOrder> ReviewQueue::newWordOrderFromName(std::string_view name) {
    if (name == "frequency") return NewWordOrder::Frequency;
    if (name == "shuffled") return NewWordOrder::Shuffled;
    if (name == "ownWordsFirst") return NewWordOrder::OwnWordsFirst;
    return std::nullopt;
}

// Without a preference, a learner who already has a drawn order stays with it, and others get the
// words by frequency.
ReviewQueue::NewWordOrder ReviewQueue::newWordOrderFor(std::optional<NewWordOrder> preference, bool hasDrawnOrder) {
    if (preference) return *preference;
    return hasDrawnOrder ? NewWordOrder::Shuffled : NewWordOrder::Frequency;
}

std::vector<std::string> ReviewQueue::frequencyOrder() { return WordRanks::englishByRank(); }

std::vector<std::string> ReviewQueue::drawNewWordOrder(const RandomDraw& random) {
    std::vector<std::string> order = catalogueEnglishWords();
    // Fisher-Yates from the top, each swap drawn by remainder.
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random() % i]);
    return order;
}

}  // namespace lexivo
