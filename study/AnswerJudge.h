#pragma once
// Judges a typed answer as a teacher would: exact about the word, forgiving about how it was
// keyed. The typed text and each right answer are compared after NFC (an "á" typed as "a" and a
// combining accent is an "á"), in lower case and without the spaces around them. An answer
// that differs from a right one only in its accents ("nino" for "niño", "cafe" for "café") is
// right but for the accents: Hard is suggested, or Good when the learner forgives accents.
// Anything else is wrong (Again): an empty answer, one with control characters, one longer
// than any word (kMaxAnswerBytes), text that is not UTF-8. When ICU fails (memory running
// out) the answer is Unjudged: `problem` says so and no grade is suggested.
//
//     AnswerJudge judge({.ignoreAccents = false});
//     judge.judge("Nino ", AnswerJudge::catalogueAnswers("child"));
//     // {Verdict::AccentsOff, Grade::Hard, answer "niño", diff ...}

#include <string>
#include <string_view>
#include <vector>

#include "study/Grade.h"
#include "study/LetterDiff.h"

namespace lexivo {

class AnswerJudge {
public:
    // Longer than any answer of the catalogue many times over; a longer text is wrong unread.
    static constexpr std::size_t kMaxAnswerBytes = 200;

    enum class Verdict { Right, AccentsOff, Wrong, Unjudged };

    struct Options {
        bool ignoreAccents = false;  // accents left off count as right
    };

    struct Judgement {
        Verdict verdict = Verdict::Wrong;
        Grade suggested = Grade::Again;
        // The right answer the typed text was held against: the one it matches, or else the
        // nearest (the first of the nearest).
        std::string answer;
        // The typed text as it may be shown: trimmed, NFC, control characters and bad bytes
        // each replaced by U+FFFD, cut to kMaxAnswerBytes.
        std::string typed;
        // `typed` against `answer`, letter by letter.
        std::vector<LetterDiff::Piece> diff;
        // Why the answer could not be judged (Unjudged), in the words the card shows.
        std::string problem;
    };

    // The judgement of an answer ICU could not judge: the first right answer shown, no typed
    // text or diff (showing them needs ICU too), nothing suggested (`suggested` stays Again).
    static Judgement unjudged(const std::vector<std::string>& rightAnswers, const std::string& reason);

    AnswerJudge() = default;
    explicit AnswerJudge(Options options) : options_(options) {}

    Judgement judge(std::string_view typed, const std::vector<std::string>& rightAnswers) const;

    // The right answers to a card showing a catalogue English word: the Spanish of every
    // catalogue pair with that English word, in catalogue order.
    static std::vector<std::string> catalogueAnswers(std::string_view english);

private:
    Judgement judgeText(std::string_view typed, const std::vector<std::string>& rightAnswers) const;

    Options options_;
};

}  // namespace lexivo
