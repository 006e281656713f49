/*
 * Takes each word from its draw to its grade. start() or next() draws it, the edits build the
 * answer, and a right check() or showAnswer() settles it, after which beginEdit() refuses changes
 * until next(). Only the first grade of a word counts; it waits in pendingGrade_ for takeGrade(),
 * and a later word's grade replaces it if it was not collected.
 */
#include "study/TypingQuiz.h"

#include <algorithm>

#include "study/CatalogueWords.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo {

namespace {

char lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void TypingQuiz::start() { word_ = drawWordPosition(WordCatalogue::groupCount(), random_); }

bool TypingQuiz::beginEdit() {
    if (boolGood_ || answerShown_) return false;
    mark_ = Mark::None;
    return true;
}

void TypingQuiz::type(char letter) {
    if (!beginEdit()) return;
    answer_.push_back(letter);
    answerText_ = answer_;
}

void TypingQuiz::removeLast() {
    // beginEdit() runs first, so the mark goes even when there is no letter to remove; the early
    // return then leaves a prompt on the card.
    if (!beginEdit() || answer_.empty()) return;
    answer_.pop_back();
    answerText_ = answer_;
}

void TypingQuiz::clear() {
    if (!beginEdit()) return;
    answer_.clear();
    answerText_.clear();
}

TypingQuiz::Mark TypingQuiz::check() {
    if (!beginEdit()) return mark_;
    boolGood_ = acceptsAnswer(answer_, english(), spanish());
    mark_ = boolGood_ ? Mark::Good : Mark::Wrong;
    if (boolGood_) {
        // Wrong then right earns Hard; wrong twice goes through showAnswer(), which locks the word
        // and grades it Again.
        grade(wrongChecks_ == 0 ? Grade::Good : Grade::Hard);
    } else if (++wrongChecks_ >= 2) {
        showAnswer();
    }
    return mark_;
}

void TypingQuiz::showAnswer() {
    if (boolGood_ || answerShown_) return;
    answerShown_ = true;
    mark_ = Mark::Wrong;
    answerText_ = std::string(english());
    grade(Grade::Again);
}

void TypingQuiz::next() {
    // Must come before the draw, because grade() reads the current word. A word left without any
    // wrong check gets no grade.
    if (wrongChecks_ > 0) grade(Grade::Again);  // settled words keep their grade
    mark_ = Mark::None;
    word_ = drawWordPosition(WordCatalogue::groupCount(), random_);
    boolGood_ = false;
    answerShown_ = false;
    wrongChecks_ = 0;
    graded_ = false;
    answerText_ = std::string(nextPrompt);  // a move: GCC 12 warns falsely (-Wrestrict) on assigning the view
    answer_.clear();
}

void TypingQuiz::grade(Grade grade) {
    if (graded_) return;
    graded_ = true;
    pendingGrade_ = WordGrade{std::string(english()), grade};
}

std::optional<WordGrade> TypingQuiz::takeGrade() { return std::exchange(pendingGrade_, std::nullopt); }

bool TypingQuiz::acceptsAnswer(std::string_view answer, std::string_view english, std::string_view spanish) {
    if (isRight(answer, english)) return true;
    const auto others = englishWordsFor(spanish);
    return std::any_of(others.begin(), others.end(),
                       [answer](std::string_view other) { return isRight(answer, other); });
}

// Only the expected word is lower-cased, so an answer typed as "House" is wrong for "house".
// Untypable characters are either all present or all left out: a word with two hyphens is not
// matched by an answer keeping just one.
bool TypingQuiz::isRight(std::string_view answer, std::string_view english) {
    std::string expected;
    std::string typable;
    for (const char c : english) {
        const char lower = lowered(c);
        expected.push_back(lower);
        if (lower >= 'a' && lower <= 'z') typable.push_back(lower);
    }
    return answer == expected || answer == typable;
}

}  // namespace lexivo
