/*
 * Runs a spelling quiz on one word pair at a time. The typed letters gather in answer_,
 * answerText_ carries what the card shows, and mark_ and boolGood_ hold the last verdict. start()
 * draws the first word, so it comes before any check; from then on every edit and check asks
 * beginEdit, which refuses once the word is solved, until next() lifts that lock.
 */
#include "ui/panels/TypingQuiz.h"

#include "support/Diagnostics.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo {

namespace {

char lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void TypingQuiz::start() { word_ = drawWordPosition(WordCatalogue::groupCount()); }

bool TypingQuiz::beginEdit() {
    if (boolGood_) return false;
    mark_ = Mark::None;
    return true;
}

void TypingQuiz::type(char letter) {
    if (!beginEdit()) return;
    answer_.push_back(letter);
    answerText_ = answer_;
}

void TypingQuiz::removeLast() {
    // beginEdit runs first on purpose: "<" on an empty answer still takes a Wrong mark away.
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
    // The word goes to the console on every check, also on a solved one.
    diag::console(english());
    if (!beginEdit()) return mark_;
    boolGood_ = isRight(answer_, english());
    mark_ = boolGood_ ? Mark::Good : Mark::Wrong;
    return mark_;
}

void TypingQuiz::next() {
    mark_ = Mark::None;
    word_ = drawWordPosition(WordCatalogue::groupCount());
    boolGood_ = false;
    answerText_ = std::string(nextPrompt);  // a move: GCC 12 warns falsely (-Wrestrict) on assigning the view
    answer_.clear();
}

bool TypingQuiz::isRight(std::string_view answer, std::string_view english) {
    std::string expected;
    std::string typable;
    // "Ice-cream" gives expected "ice-cream" and typable "icecream". Only the English side is
    // lowered, so `answer` must arrive in lower case.
    for (const char c : english) {
        const char lower = lowered(c);
        expected.push_back(lower);
        if (lower >= 'a' && lower <= 'z') typable.push_back(lower);
    }
    return answer == expected || answer == typable;
}

}  // namespace lexivo
