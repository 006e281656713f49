// The review's typed answer judged with the words' grammar: articles, the other gender form,
// the dictionary's other translations, accents that make another word, and what the card says.

#include "study/GrammarJudge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexivo {
namespace {

using Rule = GrammarJudge::Rule;

// Judges typed Spanish answers with GrammarJudge and compares the rule applied, the suggested
// grade, the answer as shown and the note. A large table of cases covers judging with the grammar
// tables; the smaller tests cover the letter diff, the learner's own words and judging with a null
// table pointer. This helper supplies the tables: if they cannot be loaded it records a failure
// with the reason and still returns null, which the judge accepts, so the tests run on and fail on
// their own expectations as well.
const GrammarTables* tables() {
    const GrammarTables* shared = GrammarTables::shared();
    EXPECT_NE(shared, nullptr) << GrammarTables::sharedProblem();
    return shared;
}

TEST(GrammarJudge, JudgesAsATeacherMarks) {
    // The defaults count accents and ask for articles: "casa" alone is ArticleMissing and graded
    // Hard.
    const GrammarJudge::Options plain{};
    // Forgiving accents changes the grade and not the rule: "comun" for "común" stays an
    // AccentSlip but rises from Hard to Good. It does not help where the unaccented spelling is a
    // word of its own, so "tu" for "tú" is still Again.
    const GrammarJudge::Options forgiving{.ignoreAccents = true};
    // With articles not asked, "casa" is Exact and Good, yet the card still shows "la casa".
    const GrammarJudge::Options noArticles{.articlesAsked = false};
    // Neighbouring rows often differ in one input only, such as "el agua" and "la agua", so that a
    // failure points at the rule that moved. A new row is best placed beside its counterpart.
    const struct {
        const char* typed;
        // The English word takes part in the judging, since it settles which other translations
        // count: "la sala" is accepted for "room" on a card asking for "habitación", while "la
        // cámara" for "house" is Wrong.
        const char* english;
        // Answers are given as the card stores them, without an article and sometimes with a
        // capital: "Testigo" is matched by "la testigo" and shown as "el/la testigo".
        std::vector<std::string> answers;
        GrammarJudge::Options options;
        Rule rule;
        // Kept apart from the rule because one does not follow from the other: AccentSlip is Hard
        // or Good depending on the options.
        Grade grade;
        const char* shown;  // the answer as the card shows it
        // Empty where the card has nothing to add. A right answer can carry a note too: "la
        // capital" is Exact and still tells that "el capital" is money.
        const char* note;
    } cases[] = {
        {"la casa", "house", {"casa"}, plain, Rule::Exact, Grade::Good, "la casa", ""},
        {"La Casa ", "house", {"casa"}, plain, Rule::Exact, Grade::Good, "la casa", ""},
        {"casa", "house", {"casa"}, plain, Rule::ArticleMissing, Grade::Hard, "la casa", "with its article: la casa"},
        {"casa", "house", {"casa"}, noArticles, Rule::Exact, Grade::Good, "la casa", ""},
        {"el casa", "house", {"casa"}, plain, Rule::WrongArticle, Grade::Again, "la casa", "with its article: la casa"},
        {"el agua", "water", {"agua"}, plain, Rule::Exact, Grade::Good, "el agua", ""},
        {"la agua", "water", {"agua"}, plain, Rule::WrongArticle, Grade::Again, "el agua", "with its article: el agua"},
        {"la testigo", "witness", {"Testigo"}, plain, Rule::Exact, Grade::Good, "el/la testigo", ""},
        {"la cliente", "customer", {"cliente"}, plain, Rule::Exact, Grade::Good, "el/la cliente", ""},
        {"la juez", "judge", {"Juez"}, plain, Rule::Exact, Grade::Good, "el/la juez", ""},
        {"las casas",
         "house",
         {"casa"},
         plain,
         Rule::Plural,
         Grade::Hard,
         "la casa",
         "the plural; this card asks for la casa"},
        {"la crisis", "crisis", {"crisis"}, plain, Rule::Exact, Grade::Good, "la crisis", ""},
        {"la capital", "capital", {"capital"}, plain, Rule::Exact, Grade::Good, "la capital", "el capital: money"},
        {"el capital",
         "capital",
         {"capital"},
         plain,
         Rule::Alternative,
         Grade::Good,
         "la capital",
         "also right · this card asks for la capital"},
        {"la orden",
         "order",
         {"orden"},
         plain,
         Rule::Alternative,
         Grade::Good,
         "el orden",
         "also right · this card asks for el orden"},
        {"las vacaciones", "vacation", {"vacaciones"}, plain, Rule::Exact, Grade::Good, "las vacaciones", ""},
        {"la habitacion", "room", {"habitación"}, plain, Rule::AccentSlip, Grade::Hard, "la habitación", ""},
        {"cansada",
         "tired",
         {"cansado"},
         plain,
         Rule::OtherGender,
         Grade::Good,
         "cansado",
         "also right · this card asks for cansado"},
        {"nosotras",
         "we",
         {"nosotros"},
         plain,
         Rule::OtherGender,
         Grade::Good,
         "nosotros",
         "also right · this card asks for nosotros"},
        {"la amiga",
         "friend",
         {"amigo"},
         plain,
         Rule::OtherGender,
         Grade::Good,
         "el amigo",
         "also right · this card asks for el amigo"},
        {"ella", "he", {"él"}, plain, Rule::Wrong, Grade::Again, "él", ""},
        {"conocer",
         "know",
         {"saber"},
         plain,
         Rule::Alternative,
         Grade::Good,
         "saber",
         "also right · this card asks for saber"},
        {"la sala",
         "room",
         {"habitación"},
         plain,
         Rule::Alternative,
         Grade::Good,
         "la habitación",
         "also right · this card asks for la habitación"},
        {"perro", "house", {"casa"}, plain, Rule::Wrong, Grade::Again, "la casa", ""},
        // Another meaning of the English word is no answer to this card's.
        {"la cámara", "house", {"casa"}, plain, Rule::Wrong, Grade::Again, "la casa", ""},
        {"la celda", "cell", {"célula"}, plain, Rule::Wrong, Grade::Again, "la célula", ""},
        {"el hijo", "daughter", {"hija"}, plain, Rule::Wrong, Grade::Again, "la hija", ""},
        {"ella", "him", {"él"}, plain, Rule::Wrong, Grade::Again, "él", ""},
        {"judío", "bean", {"judía"}, plain, Rule::Wrong, Grade::Again, "la judía", ""},
        {"tomar prestado",
         "borrow",
         {"pedir prestado"},
         plain,
         Rule::Alternative,
         Grade::Good,
         "pedir prestado",
         "also right · this card asks for pedir prestado"},
        {"tu", "you", {"tú"}, plain, Rule::AnotherWord, Grade::Again, "tú", "tu is another word: tú"},
        {"tu", "you", {"tú"}, forgiving, Rule::AnotherWord, Grade::Again, "tú", "tu is another word: tú"},
        {"el", "he", {"él"}, forgiving, Rule::AnotherWord, Grade::Again, "él", "el is another word: él"},
        {"si", "yes", {"sí"}, plain, Rule::AnotherWord, Grade::Again, "sí", "si is another word: sí"},
        {"esta", "is", {"está"}, plain, Rule::AnotherWord, Grade::Again, "está", "esta is another word: está"},
        {"hablo", "spoke", {"habló"}, plain, Rule::AnotherWord, Grade::Again, "habló", "hablo is another word: habló"},
        {"comun", "common", {"común"}, plain, Rule::AccentSlip, Grade::Hard, "común", ""},
        {"comun", "common", {"común"}, forgiving, Rule::AccentSlip, Grade::Good, "común", ""},
        {"", "house", {"casa"}, plain, Rule::Wrong, Grade::Again, "la casa", ""},
        {"la\x1b casa", "house", {"casa"}, plain, Rule::Wrong, Grade::Again, "la casa", ""},
    };
    // The checks are expectations rather than assertions, so one run reports every differing field
    // of every row; the trace names the row by its typed text and English word.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " for " + c.english);
        // The options vary by row, so a judge is made for each one.
        const auto judged = GrammarJudge(c.options, tables()).judge(c.typed, c.english, c.answers);
        EXPECT_EQ(judged.rule, c.rule);
        EXPECT_EQ(judged.suggested, c.grade);
        EXPECT_EQ(judged.answer, c.shown);
        EXPECT_EQ(judged.note, c.note);
    }
}

// What AnswerJudge decided before stays decided: on words the tables have nothing to add to
// (no article asked, no other word spelt alike), every earlier case gets the same verdict and
// grade, with the tables and without.
TEST(GrammarJudge, EarlierJudgingCasesAreUnchanged) {
    // Variants of one word: case, ordinary and wide spaces around it, ñ as one character or as n
    // with a combining tilde, wrong or missing letters, nothing at all, a very long text, control
    // characters and a byte that is not valid UTF-8. The string with a zero byte needs its length
    // given, 6 with ñ as two bytes, because otherwise it would end after "ni".
    const std::vector<std::string> typedAnswers = {"niño",
                                                   "NiÑO",
                                                   " \tniño  ",
                                                   "\u00a0niño\u3000",
                                                   "nin\u0303o",
                                                   "nino",
                                                   "niñó",
                                                   "nono",
                                                   "nio",
                                                   "ni ño",
                                                   "",
                                                   "   ",
                                                   std::string(10000, 'n'),
                                                   "ni\x1b[2Jño",
                                                   std::string("ni\0ño", 6),
                                                   "\u202eniño",
                                                   "ni\xffo"};
    // The 17 texts run under both accent settings, with and without tables, which makes 68
    // comparisons. The cast gives both pointers in the braces one type; with a bare nullptr the
    // list's element type could not be deduced.
    for (const bool forgiving : {false, true})
        for (const GrammarTables* grammar : {tables(), static_cast<const GrammarTables*>(nullptr)})
            for (const std::string& typed : typedAnswers) {
                // Cut to 20 bytes so that a failure on the text of 10000 letters stays readable.
                SCOPED_TRACE(typed.substr(0, 20));
                const auto before = AnswerJudge({.ignoreAccents = forgiving}).judge(typed, {"niño"});
                // Articles are switched off because AnswerJudge is given the bare "niño"; asked
                // for, they could turn a right answer into ArticleMissing, as "casa" shows in the
                // table above.
                const auto now = GrammarJudge({.ignoreAccents = forgiving, .articlesAsked = false}, grammar)
                                     .judge(typed, "child", {"niño"});
                EXPECT_EQ(now.verdict, before.verdict);
                EXPECT_EQ(now.suggested, before.suggested);
                EXPECT_EQ(now.typed, before.typed);
            }
}

TEST(GrammarJudge, TheDiffMarksTheArticle) {
    const auto judged = GrammarJudge({}, tables()).judge("el casa", "house", {"casa"});
    std::string typed, answer;
    bool articleMarked = false, nounMarked = false;
    for (const auto& piece : judged.diff) {
        // The test looks at the text gathered before this piece is added, which is where the piece
        // starts. "el" fills bytes 0 and 1, so a differing piece starting there marks the article,
        // and one starting at 2 or later marks the rest. Both branches are bool variables, so the
        // conditional can be assigned to.
        if (piece.kind != LetterDiff::Kind::Same) (typed.size() < 2 ? articleMarked : nounMarked) = true;
        typed += piece.typed;
        answer += piece.answer;
    }
    // Joined in order, the pieces must give back both texts whole, with no letter lost or
    // repeated.
    EXPECT_EQ(typed, "el casa");
    EXPECT_EQ(answer, "la casa");
    EXPECT_TRUE(articleMarked);
    EXPECT_FALSE(nounMarked);
}

TEST(GrammarJudge, AWordThatSharesLittleIsShownWhole) {
    // The flag does not depend on having no letter in common: "por" and "para" share p and r and
    // still count as sharing little, while "sobra" is one letter away from "sobre" and does not.
    const struct {
        const char* typed;
        const char* answer;
        bool sharesLittle;
    } cases[] = {{"en", "sobre", true}, {"por", "para", true}, {"sobra", "sobre", false}, {"cansda", "cansado", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The English word is the same "x" in every row, so only the typed text and the answer
        // vary.
        EXPECT_EQ(GrammarJudge({}, tables()).judge(c.typed, "x", {c.answer}).sharesLittle, c.sharesLittle);
    }
}

// A learner's own word written with its article asks for it, with or without the tables.
TEST(GrammarJudge, OwnWordsKeepTheirArticle) {
    // Here the article stands in the card's own answer, so it is asked for even when the pointer
    // is null. The same three verdicts are expected on both passes.
    for (const GrammarTables* grammar : {tables(), static_cast<const GrammarTables*>(nullptr)}) {
        const GrammarJudge judge({}, grammar);
        EXPECT_EQ(judge.judge("el girasol", "sunflower", {"el girasol"}).rule, Rule::Exact);
        const auto bare = judge.judge("girasol", "sunflower", {"el girasol"});
        EXPECT_EQ(bare.rule, Rule::ArticleMissing);
        EXPECT_EQ(bare.note, "with its article: el girasol");
        EXPECT_EQ(judge.judge("la girasol", "sunflower", {"el girasol"}).rule, Rule::WrongArticle);
    }
}

// Without the tables the review judges as before: a catalogue noun alone is right.
TEST(GrammarJudge, WithoutTablesJudgesAsBefore) {
    // The first three checks repeat inputs of the big table, where the tables lead to other rules:
    // ArticleMissing for "casa", AnotherWord for "tu" and OtherGender for "cansada".
    const GrammarJudge judge({}, nullptr);
    EXPECT_EQ(judge.judge("casa", "house", {"casa"}).rule, Rule::Exact);
    EXPECT_EQ(judge.judge("tu", "you", {"tú"}).rule, Rule::AccentSlip);
    EXPECT_EQ(judge.judge("cansada", "tired", {"cansado"}).rule, Rule::Wrong);
    // With no tables to supply an article, the answer is shown as the card has it, "casa" and not
    // "la casa".
    EXPECT_EQ(GrammarJudge::shownAnswer(nullptr, "house", "casa"), "casa");
}

}  // namespace
}  // namespace lexivo
