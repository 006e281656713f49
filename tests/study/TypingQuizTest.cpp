// The typing quiz's rules without views: the word drawn for given random numbers, editing the
// answer, the check and its lock, and "Next".

#include "study/TypingQuiz.h"
#include "ui/kit/ScriptedRandom.h"
#include "vocabulary/WordCatalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lexivo {
namespace {

using Mark = TypingQuiz::Mark;

// The random numbers that draw this English word (group, then index within the group).
std::vector<std::uint32_t> drawsFor(std::string_view english) {
    for (std::uint32_t g = 0; g < WordCatalogue::groupCount(); ++g)
        for (std::uint32_t i = 0; i < WordCatalogue::groupSize(g); ++i)
            if (WordCatalogue::englishWord(g, i) == english) return {g, i};
    ADD_FAILURE() << english << " is not in the catalogue";
    return {0, 0};
}

// Plays `steps` on the quiz: a to z are the letter keys, '<' is "<", '#' "Clear", '?' "Check"
// and '>' "Next".
void play(TypingQuiz& quiz, std::string_view steps) {
    for (const char step : steps) {
        switch (step) {
            case '<': quiz.removeLast(); break;
            case '#': quiz.clear(); break;
            case '?': quiz.check(); break;
            case '>': quiz.next(); break;
            default: quiz.type(step); break;
        }
    }
}

TEST(TypingQuiz, DrawsGroupThenWordFromTwoRandomNumbers) {
    const struct {
        std::uint32_t r1, r2;
        long group, word;
        const char *english, *spanish;
    } cases[] = {
        {0, 0, 0, 0, "abandon", "abandonar"},
        {24, 0, 24, 0, "zone", "zona"},            // the last group has one word:
        {4000000024u, 77, 24, 0, "zone", "zona"},  // every second number lands on it
        {26, 144, 1, 144, "by", "por"},            // the last word of B, the group wrapping round
        {8, 126, 8, 0, "I", "yo"},                 // the word index wraps round within I
        {4, 45, 4, 45, "e-mail", "correo electrónico"},
    };
    for (const auto& c : cases) {
        auto random = std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{c.r1, c.r2});
        ScopedRandomSource scoped(random);
        TypingQuiz quiz(&randomUInt32);
        quiz.start();
        EXPECT_EQ(random->draws(), 2u);
        EXPECT_EQ(quiz.szam1(), c.group) << c.english;
        EXPECT_EQ(quiz.szam2(), c.word) << c.english;
        EXPECT_EQ(quiz.english(), c.english);
        EXPECT_EQ(quiz.spanish(), c.spanish);
        EXPECT_EQ(quiz.answerText(), "Type the answer!");
    }
}

TEST(TypingQuiz, EditingCheckingAndTheLockOfARightAnswer) {
    const struct {
        const char* steps;
        const char* answer;
        const char* shown;
        Mark mark;
        bool solved;
    } cases[] = {
        {"", "", "Type the answer!", Mark::None, false},
        {"<", "", "Type the answer!", Mark::None, false},  // nothing to remove: the prompt stays
        {"zo", "zo", "zo", Mark::None, false},
        {"zox<", "zo", "zo", Mark::None, false},
        {"z<", "", "", Mark::None, false},  // the only letter removed
        {"z<<", "", "", Mark::None, false},
        {"zo#", "", "", Mark::None, false},
        {"#", "", "", Mark::None, false},
        {"zonezonezonezone", "zonezonezonezone", "zonezonezonezone", Mark::None, false},  // no limit
        {"?", "", "Type the answer!", Mark::Wrong, false},                                // an empty answer is wrong
        {"zon?", "zon", "zon", Mark::Wrong, false},
        {"zones?", "zones", "zones", Mark::Wrong, false},
        {"zon?e", "zone", "zone", Mark::None, false},  // the first edit after a wrong check
        {"zon?<", "zo", "zo", Mark::None, false},      // takes the mark away
        {"zon?#", "", "", Mark::None, false},
        {"?<", "", "Type the answer!", Mark::None, false},
        {"zon??", "zon", "zone", Mark::Wrong, false},  // a second wrong check shows the answer
        {"zon?x?", "zonx", "zone", Mark::Wrong, false},
        {"zon??e<#", "zon", "zone", Mark::Wrong, false},  // shown: keys, "<" and "Clear" do nothing
        {"zon??e?", "zon", "zone", Mark::Wrong, false},   // nor does a check
        {"zon?e?", "zone", "zone", Mark::Good, true},
        {"zone?", "zone", "zone", Mark::Good, true},
        {"zone?s<<#", "zone", "zone", Mark::Good, true},  // solved: keys, "<" and "Clear" do nothing
        {"zone??", "zone", "zone", Mark::Good, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        ScopedRandomSource scoped(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{24, 0}));
        TypingQuiz quiz(&randomUInt32);
        quiz.start();
        play(quiz, c.steps);
        EXPECT_EQ(quiz.answer(), c.answer);
        EXPECT_EQ(quiz.answerText(), c.shown);
        EXPECT_EQ(quiz.mark(), c.mark);
        EXPECT_EQ(quiz.boolGood(), c.solved);
    }
}

TEST(TypingQuiz, CatalogueWordsWithCapitalsOrHyphensAreAnsweredInLowerCaseLetters) {
    const struct {
        const char *english, *typed;
    } cases[] = {{"AIDS", "aids"}, {"e-mail", "email"}, {"n't", "nt"}, {"long-term", "longterm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        ScopedRandomSource scoped(std::make_shared<ScriptedRandom>(drawsFor(c.english)));
        TypingQuiz quiz(&randomUInt32);
        quiz.start();
        const std::string typed = c.typed;
        play(quiz, typed.substr(0, typed.size() - 1) + "?");
        EXPECT_EQ(quiz.mark(), Mark::Wrong);
        play(quiz, typed.substr(typed.size() - 1) + "?");
        EXPECT_EQ(quiz.mark(), Mark::Good);
        EXPECT_EQ(quiz.check(), Mark::Good);
    }
}

TEST(TypingQuiz, NextDrawsAnotherWordFromEitherState) {
    for (const char* before : {"", "zon?", "zone?"}) {
        SCOPED_TRACE(before);
        auto random = std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{24, 0, 1, 144});
        ScopedRandomSource scoped(random);
        TypingQuiz quiz(&randomUInt32);
        quiz.start();
        play(quiz, before);
        quiz.next();
        EXPECT_EQ(random->draws(), 4u);
        EXPECT_EQ(quiz.english(), "by");
        EXPECT_EQ(quiz.spanish(), "por");
        EXPECT_EQ(quiz.answer(), "");
        EXPECT_EQ(quiz.answerText(), "?");
        EXPECT_EQ(quiz.mark(), Mark::None);
        EXPECT_FALSE(quiz.boolGood());
        play(quiz, "<");
        EXPECT_EQ(quiz.answerText(), "?") << "nothing to remove: the prompt stays";
        play(quiz, "by?");
        EXPECT_EQ(quiz.mark(), Mark::Good) << "the new word is answerable";
    }
}

TEST(TypingQuiz, AnswersAreTheLowerCasedWordOrItsLettersAlone) {
    const struct {
        const char* answer;
        const char* english;
        bool right;
    } cases[] = {
        {"zone", "zone", true},
        {"aids", "AIDS", true},
        {"ceo", "cEO", true},
        {"i", "I", true},
        {"AIDS", "AIDS", false},  // only the catalogue word is lowered
        {"email", "e-mail", true},
        {"e-mail", "e-mail", true},
        {"nt", "n't", true},
        {"africanamerican", "african-American", true},
        {"mmhmm", "mm-hmm", true},
        {"emai", "e-mail", false},
        {"emaill", "e-mail", false},
        {"zone ", "zone", false},  // no trimming
        {"", "I", false},
        {"zon", "zone", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypingQuiz::isRight(c.answer, c.english), c.right) << c.answer << " for " << c.english;
}

TEST(TypingQuiz, EveryCatalogueWordCanBeAnsweredOnTheKeyboard) {
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g) {
        for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i) {
            const std::string_view english = WordCatalogue::englishWord(g, i);
            std::string typed;
            for (const char c : english) {
                const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                if (lower >= 'a' && lower <= 'z') typed.push_back(lower);
            }
            EXPECT_FALSE(typed.empty()) << english;
            EXPECT_TRUE(TypingQuiz::isRight(typed, english)) << english;
        }
    }
}

}  // namespace
}  // namespace lexivo

namespace lexivo {
namespace {

TEST(TypingQuizGrades, EachWordEarnsOneGradeWhenItIsSettled) {
    // Steps as in play(), plus '!' for the answer shown; "zone" is asked, then "by".
    const struct {
        const char* steps;
        std::vector<WordGrade> grades;
    } cases[] = {
        {"zone?", {{"zone", Grade::Good}}},
        {"zone?"
         "?>",
         {{"zone", Grade::Good}}},  // two literals: no trigraph
        {"zon?e?", {{"zone", Grade::Hard}}},
        {"zon??", {{"zone", Grade::Again}}},  // a second wrong check shows the answer
        {"!", {{"zone", Grade::Again}}},      // the answer shown
        {"zon?!?>", {{"zone", Grade::Again}}},
        {"zon?>", {{"zone", Grade::Again}}},  // left after a miss
        {">", {}},                            // skipped unchecked: nothing to say
        {"zo>by?", {{"by", Grade::Good}}},
        {"zone?>b?y?", {{"zone", Grade::Good}, {"by", Grade::Hard}}},
        {"!>!", {{"zone", Grade::Again}, {"by", Grade::Again}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::vector<std::uint32_t> draws = {24, 0, 1, 144};
        std::size_t drawn = 0;
        TypingQuiz quiz([&] { return draws[drawn++ % draws.size()]; });
        quiz.start();
        std::vector<WordGrade> grades;
        for (const char step : std::string_view(c.steps)) {
            if (step == '!') quiz.showAnswer();
            else play(quiz, std::string(1, step));
            if (auto grade = quiz.takeGrade()) grades.push_back(*grade);
        }
        EXPECT_EQ(grades, c.grades);
    }
}

TEST(TypingQuizGrades, TheAnswerShownIsTheCatalogueWordAndLocksTheAnswerUntilNext) {
    TypingQuiz quiz([] { return 4u; });  // group E, word 4 % size
    quiz.start();
    play(quiz, "xy");
    quiz.showAnswer();
    EXPECT_TRUE(quiz.answerShown());
    EXPECT_EQ(quiz.answerText(), quiz.english());
    EXPECT_EQ(quiz.mark(), Mark::Wrong);
    EXPECT_FALSE(quiz.boolGood());
    quiz.next();
    EXPECT_FALSE(quiz.answerShown());
    EXPECT_EQ(quiz.answerText(), "?");
}

// The catalogue pairs "sufrir" with undergo and with suffer: either English word is right for
// either pair, the grade goes to the pair shown. A word whose Spanish has no other English
// takes only its own.
TEST(TypingQuizGrades, OtherEnglishWordsOfTheSameSpanishAreRightAndGradeTheShownPair) {
    const struct {
        const char* shown;
        const char* typed;
        Mark mark;
        std::optional<WordGrade> grade;
    } cases[] = {
        {"undergo", "suffer", Mark::Good, WordGrade{"undergo", Grade::Good}},
        {"undergo", "undergo", Mark::Good, WordGrade{"undergo", Grade::Good}},
        {"suffer", "undergo", Mark::Good, WordGrade{"suffer", Grade::Good}},
        {"fourth", "quarter", Mark::Good, WordGrade{"fourth", Grade::Good}},  // cuarto
        {"undergo", "suffe", Mark::Wrong, std::nullopt},
        {"undergo", "endure", Mark::Wrong, std::nullopt},  // no pair of the catalogue says so
        {"zone", "zona", Mark::Wrong, std::nullopt},       // zona has zone only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + ": " + c.typed);
        const auto draws = drawsFor(c.shown);
        std::size_t drawn = 0;
        TypingQuiz quiz([&] { return draws[drawn++ % draws.size()]; });
        quiz.start();
        ASSERT_EQ(quiz.english(), c.shown);
        play(quiz, c.typed);
        EXPECT_EQ(quiz.check(), c.mark);
        EXPECT_EQ(quiz.takeGrade(), c.grade);
    }
}

}  // namespace
}  // namespace lexivo
