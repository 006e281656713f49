#pragma once
// Judges the review's typed answer with the words' grammar, as a Spanish teacher marks it. The
// rules, tried in order (kRules in GrammarJudge.cpp), each look at the typed text against the
// card's answers and the grammar tables; the first that applies decides:
//
//   the answer with its article ("la casa")            right                  Good
//   the noun without its article ("casa")              right, article missing Hard ("with its
//                                                      (right with "Articles asked" off)     article: la casa")
//   the noun with the wrong article ("el casa")        wrong, the diff marks the article   Again
//   the noun's plural ("casas")                        the wrong number       Hard
//   the other gender form (cansada, nosotras, amiga)   also right             Good ("also right ·
//   another translation the dictionary gives the       also right             Good  this card asks
//     English word in its part of speech (conocer)                                  for saber")
//   an accent missing or wrong that makes another word wrong                 Again ("tu is another
//     (tu for tú, el for él, hablo for habló)                                       word: tú")
//   an accent missing that makes no word (comun)       a slip, as AnswerJudge: Hard, or Good with
//                                                      "Accents forgiven"
//   anything else                                      wrong                  Again
//
// A noun whose gender tells two meanings apart (la capital, el capital) takes the other
// meaning's article as also right, and says the other meaning when no rule said anything. An
// answer that begins with an article is a noun with that article (a learner's own "el
// girasol"). Without grammar tables (missing or damaged) only the article rules of such own
// words and AnswerJudge's rules apply. The typing quiz keeps AnswerJudge's rules.
//
//     GrammarJudge judge({.ignoreAccents = false, .articlesAsked = true}, GrammarTables::shared());
//     judge.judge("casa", "house", {"casa"});   // Hard, note "with its article: la casa"

#include <string>
#include <string_view>
#include <vector>

#include "study/AnswerJudge.h"
#include "vocabulary/GrammarTables.h"

namespace lexivo {

class GrammarJudge {
public:
    // Which rule decided, for the card and the tests.
    enum class Rule {
        Exact,           // the answer (with its article, where it has one)
        ArticleMissing,  // the noun alone, articles asked
        WrongArticle,
        Plural,
        OtherGender,
        Alternative,
        AnotherWord,  // an accent that makes another word
        AccentSlip,
        Wrong,
    };

    struct Options {
        bool ignoreAccents = false;  // "Accents forgiven"
        bool articlesAsked = true;   // "Articles asked": the bare noun is then right but Hard
    };

    struct Judgement : AnswerJudge::Judgement {
        Rule rule = Rule::Wrong;
        // The line the turned card shows under the answer; empty when there is nothing to say.
        std::string note;
        // The typed text shares so few letters with the answer that a letter diff would merge
        // them into a non-word ("enbre" for en against sobre): show both words instead.
        bool sharesLittle = false;
    };

    GrammarJudge(Options options, const GrammarTables* tables) : options_(options), tables_(tables) {}

    // `answers` are the card's right answers (AnswerJudge::catalogueAnswers, or an own word's).
    // An answer ICU could not judge is Unjudged, its `note` the problem.
    Judgement judge(std::string_view typed, std::string_view english, const std::vector<std::string>& answers) const;

    // How the card shows an answer: a noun with its article ("la casa"), else as it is.
    static std::string shownAnswer(const GrammarTables* tables, std::string_view english, std::string_view spanish);

private:
    Judgement judgeText(std::string_view typed, std::string_view english,
                        const std::vector<std::string>& answers) const;
    // `base` Unjudged, the answer shown as the card shows it, the problem as the card's note.
    Judgement unjudged(AnswerJudge::Judgement base, std::string_view english) const;

    Options options_;
    const GrammarTables* tables_;
};

}  // namespace lexivo
