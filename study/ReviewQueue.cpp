#include "study/ReviewQueue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "study/CatalogueWords.h"
#include "study/StudyDay.h"
#include "vocabulary/WordRanks.h"

namespace lexivo {

ReviewQueue::ReviewQueue(const std::vector<StudiedWord>& words, const std::vector<std::string>& newWordOrder,
                         Limits limits, WallTime now, const Selection& selection) {
    using Kind = StudyChoice::Kind;
    const Kind kind = selection.choice.kind();
    const WallTime tomorrow = startOfStudyDay(studyDayOf(now) + std::chrono::days(1));
    std::vector<std::pair<WallTime, std::string>> due;
    std::vector<std::pair<WallTime, std::string>> notDue;  // starred words not due yet
    std::vector<const StudiedWord*> hard;
    for (const auto& word : words) {
        words_[word.english] = word.memory;
        const WordMemory& m = word.memory;
        if (m.state != MemoryState::Review) continue;
        const bool isDue = m.due && *m.due < tomorrow;
        if (!chosen(word.english, m, selection)) {
            if (isDue) ++dueElsewhere_;
        } else if (kind == Kind::Hardest) {
            hard.push_back(&word);
        } else if (isDue) {
            due.emplace_back(*m.due, word.english);
        } else if (kind == Kind::Starred) {
            notDue.emplace_back(m.due.value_or(tomorrow), word.english);
        }
    }
    std::sort(due.begin(), due.end());  // the most overdue first
    std::sort(notDue.begin(), notDue.end());
    std::stable_sort(hard.begin(), hard.end(), [](const StudiedWord* a, const StudiedWord* b) {
        return StudyChoice::harder(a->memory, b->memory);
    });
    for (auto& [when, english] : due) cards_.push_back(std::move(english));
    for (auto& [when, english] : notDue) cards_.push_back(std::move(english));
    for (const auto* word : hard) cards_.push_back(word->english);
    if (kind == Kind::Hardest) return;  // hard words are words already in review

    int newLeft = std::max(0, limits.newWordsPerDay - limits.newTakenUpToday);
    std::set<std::string_view> taken;
    for (const auto& english : newWordOrder) {
        if (newLeft == 0) break;
        const auto found = words_.find(english);
        if (found != words_.end() && found->second.state == MemoryState::Review) continue;
        if (!chosen(english, found == words_.end() ? WordMemory{} : found->second, selection)) continue;
        if (!taken.insert(english).second) continue;
        cards_.push_back(english);
        --newLeft;
    }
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

const WordMemory& ReviewQueue::memoryOf(const std::string& english) const {
    static const WordMemory none;
    const auto found = words_.find(english);
    return found == words_.end() ? none : found->second;
}

int ReviewQueue::intervalDaysFor(Grade grade, WallTime now) const {
    const WordMemory after = scheduler_.review(memoryOf(current()), grade, now);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(*after.due - now).count());
}

WordGrade ReviewQueue::grade(Grade grade, WallTime now) {
    const std::string english = cards_[next_];
    words_[english] = scheduler_.review(memoryOf(english), grade, now);
    ++reviewed_;
    if (grade != Grade::Again) ++notAgain_;
    ++next_;
    if (grade == Grade::Again) {
        const std::size_t back = std::min(next_ + kAgainGap, cards_.size());
        cards_.insert(cards_.begin() + static_cast<std::ptrdiff_t>(back), english);
    }
    return {english, grade};
}

int ReviewQueue::dueTomorrow(WallTime now) const {
    std::vector<StudiedWord> words;
    words.reserve(words_.size());
    for (const auto& [english, memory] : words_) words.push_back({english, memory});
    return ProgressSummary::of(words, {}, now).dueTomorrow;
}

std::string ReviewQueue::intervalText(int days) {
    char text[32];
    if (days < 14) std::snprintf(text, sizeof text, "%d d", days);
    else if (days < 60) std::snprintf(text, sizeof text, "%d w", static_cast<int>(std::lround(days / 7.0)));
    else if (days < 365) std::snprintf(text, sizeof text, "%d mo", static_cast<int>(std::lround(days / 30.4)));
    else std::snprintf(text, sizeof text, "%.1f y", days / 365.0);
    return text;
}

std::optional<ReviewQueue::NewWordOrder> ReviewQueue::newWordOrderFromName(std::string_view name) {
    if (name == "frequency") return NewWordOrder::Frequency;
    if (name == "shuffled") return NewWordOrder::Shuffled;
    return std::nullopt;
}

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
