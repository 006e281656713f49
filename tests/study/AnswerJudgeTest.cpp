// Judging a typed answer: what counts as right, right but for the accents, and wrong, the
// grade each suggests, and the letter-level difference shown on the turned card.

#include "study/AnswerJudge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexivo {
namespace {

using Verdict = AnswerJudge::Verdict;
using Kind = LetterDiff::Kind;

// Runs typed answers through AnswerJudge and LetterDiff, mostly from tables of input and expected
// result. The judge takes the typed text and a list of accepted answers, and returns a verdict, a
// suggested grade, the answer it compared against and a cleaned copy of the typed text for
// display. LetterDiff splits a typed text and one answer into runs of matching and differing
// letters. The two treat accents differently: a missing accent has a verdict of its own in the
// judge but is a plain wrong letter in the difference.
TEST(AnswerJudge, JudgesTypedAnswersLikeATeacher) {
    const std::vector<std::string> child = {"niño"};
    const std::vector<std::string> room = {"habitación", "cuarto"};  // an English word with two Spanish
    // Comparison ignores case, outer spaces and whether an accent is composed, but not inner
    // spaces. A few outer spaces are trimmed, yet "niño" followed by 10,000 of them is Wrong, so
    // overlong input is turned down despite the right answer at its start.
    const struct {
        const char* name;
        // A std::string can hold a NUL in the middle. That case gives its length as 6 because ñ
        // takes two bytes; without the length the text would end after "ni".
        std::string typed;
        std::vector<std::string> answers;
        // Forgiving accents changes the grade and not the verdict: "nino" for "niño" stays
        // AccentsOff but goes from Hard to Good. A wrong letter still gives Again.
        bool ignoreAccents;
        Verdict verdict;
        Grade suggested;
        // The accepted answer comes back spelled as in the list, so "Cuarto" returns "cuarto" and
        // a decomposed answer stays decomposed. An exact match wins over an earlier one that
        // differs in accents, and a wrong text gets the nearest answer: "cuartp" is one letter
        // from "cuarto".
        std::string heldAgainst;
    } cases[] = {
        {"exact", "niño", child, false, Verdict::Right, Grade::Good, "niño"},
        {"case", "NiÑO", child, false, Verdict::Right, Grade::Good, "niño"},
        {"spaces around", " \tniño  ", child, false, Verdict::Right, Grade::Good, "niño"},
        {"no-break space around", "\u00a0niño\u3000", child, false, Verdict::Right, Grade::Good, "niño"},
        {"decomposed input (NFD)", "nin\u0303o", child, false, Verdict::Right, Grade::Good, "niño"},
        {"decomposed answer", "niño", {"nin\u0303o"}, false, Verdict::Right, Grade::Good, "nin\u0303o"},
        {"á left off", "mama", {"mamá"}, false, Verdict::AccentsOff, Grade::Hard, "mamá"},
        {"é left off", "cafe", {"café"}, false, Verdict::AccentsOff, Grade::Hard, "café"},
        {"í left off", "pais", {"país"}, false, Verdict::AccentsOff, Grade::Hard, "país"},
        {"ó left off", "cancion", {"canción"}, false, Verdict::AccentsOff, Grade::Hard, "canción"},
        {"ú left off", "Musica", {"Música"}, false, Verdict::AccentsOff, Grade::Hard, "Música"},
        {"ñ typed n", "nino", child, false, Verdict::AccentsOff, Grade::Hard, "niño"},
        {"ü typed u", "pinguino", {"pingüino"}, false, Verdict::AccentsOff, Grade::Hard, "pingüino"},
        {"an accent too many", "niñó", child, false, Verdict::AccentsOff, Grade::Hard, "niño"},
        {"accents forgiven", "nino", child, true, Verdict::AccentsOff, Grade::Good, "niño"},
        {"accents forgiven, right stays right", "niño", child, true, Verdict::Right, Grade::Good, "niño"},
        {"another Spanish of the same English", "Cuarto", room, false, Verdict::Right, Grade::Good, "cuarto"},
        {"the right one beats an accent-off one",
         "cuarto",
         {"cuartó", "cuarto"},
         false,
         Verdict::Right,
         Grade::Good,
         "cuarto"},
        {"a typo", "nono", child, false, Verdict::Wrong, Grade::Again, "niño"},
        {"a typo is held against the nearest answer", "cuartp", room, false, Verdict::Wrong, Grade::Again, "cuarto"},
        {"a typo stays wrong with accents forgiven", "nono", child, true, Verdict::Wrong, Grade::Again, "niño"},
        {"a letter missing", "nio", child, false, Verdict::Wrong, Grade::Again, "niño"},
        {"inner spaces count", "ni ño", child, false, Verdict::Wrong, Grade::Again, "niño"},
        {"empty", "", child, false, Verdict::Wrong, Grade::Again, "niño"},
        {"only spaces", "   ", child, false, Verdict::Wrong, Grade::Again, "niño"},
        {"10,000 characters", std::string(10000, 'n'), child, false, Verdict::Wrong, Grade::Again, "niño"},
        {"the answer then 10,000 spaces", "niño" + std::string(10000, ' '), child, false, Verdict::Wrong, Grade::Again,
         "niño"},
        {"an escape sequence", "ni\x1b[2Jño", child, false, Verdict::Wrong, Grade::Again, "niño"},
        {"a NUL", std::string("ni\0ño", 6), child, false, Verdict::Wrong, Grade::Again, "niño"},
        {"a right-to-left override", "\u202eniño", child, false, Verdict::Wrong, Grade::Again, "niño"},
        {"not UTF-8", "ni\xffo", child, false, Verdict::Wrong, Grade::Again, "niño"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto judged = AnswerJudge({.ignoreAccents = c.ignoreAccents}).judge(c.typed, c.answers);
        EXPECT_EQ(judged.verdict, c.verdict);
        EXPECT_EQ(judged.suggested, c.suggested);
        EXPECT_EQ(judged.answer, c.heldAgainst);
        // What may be shown is bounded and carries no control character.
        EXPECT_LE(judged.typed.size(), AnswerJudge::kMaxAnswerBytes);
        // The byte must be unsigned: where char is signed, the bytes of ñ would be negative and
        // fail the comparison with 0x20.
        for (const unsigned char byte : judged.typed) EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << int(byte);
        // In UTF-8 the override character consists of bytes above 0x7f, which the loop above lets
        // through, so it needs its own search.
        EXPECT_EQ(judged.typed.find("\u202e"), std::string::npos);
    }
}

TEST(AnswerJudge, ShowsTheTypedTextTrimmedWithControlsReplaced) {
    const AnswerJudge judge;
    // The display text keeps the user's capital but joins n and the combining tilde into a single
    // ñ.
    EXPECT_EQ(judge.judge("  Nin\u0303o ", {"niño"}).typed, "Niño");
    EXPECT_EQ(judge.judge("ni\x1bño", {"niño"}).typed, "ni\uFFFDño");
    // A byte that is not valid UTF-8 becomes U+FFFD, just as a control character does, so the
    // result can be shown as text.
    EXPECT_EQ(judge.judge("ni\xff", {"niño"}).typed, "ni\uFFFD");
}

TEST(AnswerJudge, TheCatalogueGivesTheRightAnswersOfAnEnglishWord) {
    // These expectations rest on the catalogue's real entries, including the capital in "Música";
    // editing those words there means editing them here.
    EXPECT_EQ(AnswerJudge::catalogueAnswers("suffer"), std::vector<std::string>{"sufrir"});
    EXPECT_EQ(AnswerJudge::catalogueAnswers("music"), std::vector<std::string>{"Música"});
    EXPECT_TRUE(AnswerJudge::catalogueAnswers("no such word").empty());
    // The capital M is no obstacle, so the missing accent alone decides the verdict.
    const auto judged = AnswerJudge().judge("musica", AnswerJudge::catalogueAnswers("music"));
    EXPECT_EQ(judged.verdict, Verdict::AccentsOff);
}

TEST(LetterDiff, MarksWrongMissingAndExtraLetters) {
    using Pieces = std::vector<LetterDiff::Piece>;
    const struct {
        const char* typed;
        const char* answer;
        // Neighbouring letters of one kind form one piece, as "os" does in "niñoos". Missing has
        // an empty typed side and Extra an empty answer side, so joining the typed sides gives
        // back the typed text and joining the answer sides gives the answer. For "arbl" they are
        // a, rb, nothing, l against á, rb, o, l.
        Pieces pieces;
    } cases[] = {
        {"niño", "niño", {{Kind::Same, "niño", "niño"}}},
        {"NIÑO", "niño", {{Kind::Same, "NIÑO", "niño"}}},
        {"nin\u0303o", "niño", {{Kind::Same, "nin\u0303o", "niño"}}},  // ñ decomposed is one letter
        {"nino", "niño", {{Kind::Same, "ni", "ni"}, {Kind::Wrong, "n", "ñ"}, {Kind::Same, "o", "o"}}},
        {"nio", "niño", {{Kind::Same, "ni", "ni"}, {Kind::Missing, "", "ñ"}, {Kind::Same, "o", "o"}}},
        {"niñoos", "niño", {{Kind::Same, "niño", "niño"}, {Kind::Extra, "os", ""}}},
        {"", "sí", {{Kind::Missing, "", "sí"}}},
        {"xy", "", {{Kind::Extra, "xy", ""}}},
        {"cafe", "café", {{Kind::Same, "caf", "caf"}, {Kind::Wrong, "e", "é"}}},
        {"arbl",
         "árbol",
         {{Kind::Wrong, "a", "á"}, {Kind::Same, "rb", "rb"}, {Kind::Missing, "", "o"}, {Kind::Same, "l", "l"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.answer);
        EXPECT_EQ(LetterDiff::between(c.typed, c.answer), c.pieces);
    }
}

}  // namespace
}  // namespace lexivo
