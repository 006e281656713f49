// When ICU fails under the judges (memory running out), a typed answer is Unjudged: the card
// says so, suggests no grade, and Return does not grade it; nothing throws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/AnswerJudge.h"
#include "study/GrammarJudge.h"
#include "study/ReviewSession.h"
#include "study/VerbDrill.h"
#include "study/WallClock.h"
#include "vocabulary/GrammarTables.h"
#include "vocabulary/UnicodeText.h"

namespace lexivo {
namespace {

using Verdict = AnswerJudge::Verdict;

const GrammarTables& tables() {
    const GrammarTables* shared = GrammarTables::shared();  // read before ICU is made to fail
    if (!shared) throw std::runtime_error(GrammarTables::sharedProblem());
    return *shared;
}

void expectUnjudged(const AnswerJudge::Judgement& judged, const std::string& answer) {
    EXPECT_EQ(judged.verdict, Verdict::Unjudged);
    EXPECT_EQ(judged.suggested, Grade::Again);
    EXPECT_EQ(judged.answer, answer);
    EXPECT_EQ(judged.problem.rfind("Could not judge the answer: ICU ", 0), 0u) << judged.problem;
    EXPECT_TRUE(judged.typed.empty());
    EXPECT_TRUE(judged.diff.empty());
}

TEST(UnjudgedAnswer, EachJudgeSaysItCouldNotJudge) {
    const GrammarTables& grammar = tables();
    const VerbParadigm* hablar = grammar.verb("hablar");
    ASSERT_NE(hablar, nullptr);
    const UnicodeText::FailingForTest failing;

    expectUnjudged(AnswerJudge().judge("niño", {"niño"}), "niño");

    const GrammarJudge::Judgement noun = GrammarJudge({}, &grammar).judge("la casa", "house", {"casa"});
    expectUnjudged(noun, "casa");  // its article is looked up in folded text
    EXPECT_EQ(noun.note, noun.problem);

    const VerbDrill::Judgement verb = VerbDrill::judge("hablo", *hablar, DrillTense::Presente, VerbPerson::Yo);
    expectUnjudged(verb.answer, "hablo");
    EXPECT_EQ(verb.slip, VerbDrill::Slip::None);
}

TEST(UnjudgedAnswer, TheReviewLeavesTheGradeToTheLearner) {
    const WallTime now = *parseUtcTime("2026-03-02T10:00:00Z");
    ReviewSession session(ReviewMode::Type);
    session.start(ReviewQueue({}, {"house"}, {.newWordsPerDay = 1}, now), &tables());
    ASSERT_TRUE(session.type("casa"));
    {
        const UnicodeText::FailingForTest failing;
        ASSERT_TRUE(session.turn({}));
    }
    ASSERT_TRUE(session.judgement());
    EXPECT_TRUE(session.unjudged());
    EXPECT_EQ(session.judgement()->note.rfind("Could not judge the answer", 0), 0u);
    EXPECT_EQ(session.actionFor({ReviewSession::ReviewKey::Name::Return}),
              ReviewSession::Command{ReviewSession::Action::Ignore});
    const auto graded = session.grade(Grade::Hard, now);  // a grade button still grades
    ASSERT_TRUE(graded);
    EXPECT_EQ(graded->grade, Grade::Hard);
}

TEST(UnjudgedAnswer, ErasingWithoutICUTakesACodePoint) {
    ReviewSession session(ReviewMode::Type);
    session.start(ReviewQueue({}, {"child"}, {.newWordsPerDay = 1}, *parseUtcTime("2026-03-02T10:00:00Z")));
    ASSERT_TRUE(session.type("nin\u0303"));
    const UnicodeText::FailingForTest failing;
    ASSERT_TRUE(session.erase());
    EXPECT_EQ(session.typed(), "nin");  // the tilde alone: ICU would have taken the ñ
}

}  // namespace
}  // namespace lexivo
