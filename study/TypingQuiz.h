#pragma once
// The rules of the typing quiz, without any view: the word pair being asked, the letters typed
// so far, what the answer card shows, the mark of the last check, the lock that a right answer
// (or the answer shown) puts on the answer until the next word, and the grade each word earns.
// The panel builds the views, forwards its taps here, shows the result, writes the log lines
// and records the grades.
//
//     TypingQuiz quiz(random);
//     quiz.start();                 // draws the first word
//     quiz.type('h'); ...           // the letter keys
//     quiz.check();                 // Mark::Good locks the answer until next()
//     quiz.takeGrade();             // {"house", Grade::Good}, once

#include "study/Grade.h"
#include "study/RandomDraw.h"
#include "study/WordDraw.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lexivo {

class TypingQuiz {
public:
    enum class Mark { None, Good, Wrong };

    // What the answer card shows before the first letter, and after "Next".
    static constexpr std::string_view firstPrompt = "Type the answer!";
    static constexpr std::string_view nextPrompt = "?";

    explicit TypingQuiz(RandomDraw random) : random_(std::move(random)) {}

    // Draws the first word; the answer card keeps its first prompt.
    void start();

    // The current pair: group (szam1) and index within it (szam2).
    long szam1() const { return static_cast<long>(word_.group); }
    long szam2() const { return static_cast<long>(word_.word); }
    std::string_view english() const { return word_.english(); }
    std::string_view spanish() const { return word_.spanish(); }

    const std::string& answer() const { return answer_; }
    // True once the current word was judged right: typing, removing and clearing stop.
    bool boolGood() const { return boolGood_; }
    // True once the answer card shows the English word after a miss: editing stops too.
    bool answerShown() const { return answerShown_; }
    Mark mark() const { return mark_; }
    // The answer card's text: a prompt, the answer, the English word shown, or empty after
    // "Clear".
    const std::string& answerText() const { return answerText_; }

    // A letter key. The keyboard has a to z only; the caller passes one of those.
    void type(char letter);
    // "<": removes the last letter; with none, the card keeps what it shows.
    void removeLast();
    // "Clear": empties the answer and the card.
    void clear();
    // "Check": unless the word is settled, judges the answer and sets the mark. A second
    // wrong check of the same word shows the answer.
    Mark check();
    // Shows the English word in the answer card (the learner gave up); the word is missed.
    void showAnswer();
    // "Next": a new word, an empty answer, the card showing "?". A word left after a wrong
    // check is missed.
    void next();

    // The grade the current or last word earned, handed out once: Good for a right first
    // check, Hard for a right check after a wrong one, Again for a miss.
    std::optional<WordGrade> takeGrade();

    // Whether `answer` is right for `english`: its lower-cased form, or that form without the
    // characters the keyboard cannot type ("e-mail" is answered "email", "n't" "nt").
    static bool isRight(std::string_view answer, std::string_view english);
    // Whether `answer` is right for the pair (english, spanish): right for its English word or
    // for that of any catalogue pair with exactly the same Spanish text ("suffer" and
    // "undergo" both answer "sufrir").
    static bool acceptsAnswer(std::string_view answer, std::string_view english, std::string_view spanish);

private:
    // Every edit of an unsettled answer takes the mark away first.
    bool beginEdit();
    void grade(Grade grade);

    RandomDraw random_;
    WordPosition word_;
    std::string answer_;
    bool boolGood_ = false;
    bool answerShown_ = false;
    int wrongChecks_ = 0;
    bool graded_ = false;
    std::optional<WordGrade> pendingGrade_;
    Mark mark_ = Mark::None;
    std::string answerText_{firstPrompt};
};

}  // namespace lexivo
