#pragma once
// The rules of the typing quiz, without any view: the word pair being asked, the letters typed
// so far, what the answer card shows, the mark of the last check, and the lock that a right
// answer puts on the answer until the next word. The panel builds the views, forwards its
// taps here and shows the result.
//
//     TypingQuiz quiz;
//     quiz.start();                 // draws the first word
//     quiz.type('h'); ...           // the letter keys
//     quiz.check();                 // Mark::Good locks the answer until next()

#include "ui/panels/WordDraw.h"

#include <string>
#include <string_view>

namespace lexivo {

class TypingQuiz {
public:
    enum class Mark { None, Good, Wrong };

    // What the answer card shows before the first letter, and after "Next".
    static constexpr std::string_view firstPrompt = "Type the answer!";
    static constexpr std::string_view nextPrompt = "?";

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
    Mark mark() const { return mark_; }
    // The answer card's text: a prompt, the answer, or empty after "Clear".
    const std::string& answerText() const { return answerText_; }

    // A letter key. The keyboard has a to z only; the caller passes one of those.
    void type(char letter);
    // "<": removes the last letter; with none, the card keeps what it shows.
    void removeLast();
    // "Clear": empties the answer and the card.
    void clear();
    // "Check": writes the English word to the console, then (unless already solved) judges
    // the answer and sets the mark.
    Mark check();
    // "Next": a new word, an empty answer, the card showing "?".
    void next();

    // Whether `answer` is right for `english`: its lower-cased form, or that form without the
    // characters the keyboard cannot type ("e-mail" is answered "email", "n't" "nt").
    static bool isRight(std::string_view answer, std::string_view english);

private:
    // Every edit of an unsolved answer takes the mark away first.
    bool beginEdit();

    WordPosition word_;
    std::string answer_;
    bool boolGood_ = false;
    Mark mark_ = Mark::None;
    std::string answerText_{firstPrompt};
};

}  // namespace lexivo
