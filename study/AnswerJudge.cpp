/*
 * Grades a typed answer by holding it against every right answer and keeping the best match. Each
 * pair is compared first in a folded form and then with the accents stripped, and a letter diff
 * breaks ties between answers of equal verdict. The text shown back to the learner is prepared
 * separately from the text compared, so cleaning it up cannot turn a wrong answer into a right
 * one. ICU failures are thrown from the helpers and become an Unjudged result in judge().
 */
#include "study/AnswerJudge.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "study/CatalogueWords.h"
#include "vocabulary/UnicodeText.h"

namespace lexivo {
namespace {

using icu::UnicodeString;

bool isControl(UChar32 c) {
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:  // bidi controls, zero-width joiners: nothing a word is spelled with
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR: return true;
        default: return false;
    }
}

bool hasControls(const UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        if (isControl(text.char32At(i))) return true;
    return false;
}

// Both ends move by whole code points, so a surrogate pair is not split. Text that is all white
// space comes out empty.
UnicodeString trimmed(const UnicodeString& text) {
    int32_t start = 0, end = text.length();
    while (start < end && u_isUWhiteSpace(text.char32At(start))) start = text.moveIndex32(start, 1);
    while (end > start && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1)))) end = text.moveIndex32(end, -1);
    return UnicodeString(text, start, end - start);
}

// The form compared for a right answer: trimmed, lower case, NFC.
UnicodeString compared(const UnicodeString& text) { return UnicodeText::nfc(UnicodeText::lowered(trimmed(text))); }

// The compared form without accents: every combining mark of the decomposed text left out
// ("ñ" is n and a tilde, "ü" u and a diaeresis).
UnicodeString unaccented(const UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw UnicodeText::Failure("ICU NFD normalizer failed");
    const UnicodeString decomposed = nfd->normalize(compared(text), status);
    if (U_FAILURE(status)) throw UnicodeText::Failure("ICU NFD normalisation failed");
    UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
        const UChar32 c = decomposed.char32At(i);
        // Only non-spacing marks are dropped, so "niño" becomes "nino" while the base letters
        // stay.
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
    }
    return UnicodeText::nfc(bare);
}

// The typed text as it may be shown: controls and bad bytes as U+FFFD, at most `limit` bytes
// (cut at a code point).
std::string shown(std::string_view typed, std::size_t limit) {
    // Reading a little past the limit keeps a long paste cheap and still decodes whole a character
    // that straddles the limit: one of four bytes starting at byte 199 ends at 202, within the 204
    // read.
    const auto decoded = UnicodeText::fromUtf8(UnicodeText::repairedUtf8(typed.substr(0, limit + 4)));
    UnicodeString text = decoded ? UnicodeText::nfc(trimmed(*decoded)) : UnicodeString();
    UnicodeString clean;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        clean.append(isControl(c) ? UChar32{0xFFFD} : c);
    }
    std::string out = UnicodeText::toUtf8(clean);
    // The text can have grown, since U+FFFD takes three bytes where a control character may have
    // taken one.
    if (out.size() > limit) {
        // Steps back over continuation bytes to the start of a character: with "é" in bytes 199
        // and 200 the cut falls at 199, and the whole letter goes.
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

// A replaced stretch counts as its longer side, so two typed against three in the answer add 3,
// not 5.
std::size_t lettersOff(const std::vector<LetterDiff::Piece>& diff) {
    std::size_t off = 0;
    for (const auto& piece : diff)
        if (piece.kind != LetterDiff::Kind::Same) off += std::max(piece.typed.size(), piece.answer.size());
    return off;
}

}  // namespace

AnswerJudge::Judgement AnswerJudge::unjudged(const std::vector<std::string>& rightAnswers, const std::string& reason) {
    Judgement result;
    result.verdict = Verdict::Unjudged;
    if (!rightAnswers.empty()) result.answer = rightAnswers.front();
    result.problem = "Could not judge the answer: " + reason;
    return result;
}

AnswerJudge::Judgement AnswerJudge::judge(std::string_view typed, const std::vector<std::string>& rightAnswers) const {
    // A failure part of the way through drops the whole judgement, including answers already
    // compared, so a half-made verdict is not returned.
    auto judged = UnicodeText::attempt([&] { return judgeText(typed, rightAnswers); });
    return judged ? *std::move(judged) : unjudged(rightAnswers, judged.error().message);
}

AnswerJudge::Judgement AnswerJudge::judgeText(std::string_view typed,
                                              const std::vector<std::string>& rightAnswers) const {
    Judgement result;
    result.typed = shown(typed, kMaxAnswerBytes);
    std::optional<UnicodeString> text;
    // The limit is on the bytes as typed, spaces around included. Past it `text` stays empty,
    // which makes the answer unreadable and so Wrong.
    if (typed.size() <= kMaxAnswerBytes) text = UnicodeText::fromUtf8(typed);
    // Spaces around, tabs among them, are no part of the answer; a control inside it is.
    const bool readable = text && !hasControls(trimmed(*text)) && !compared(*text).isEmpty();
    // Needed because `result` starts as Wrong with an empty diff, which counts as 0 letters off:
    // without it no wrong answer could be nearer, and `answer` would stay empty.
    bool found = false;
    for (const auto& answer : rightAnswers) {
        const auto right = UnicodeText::fromUtf8(answer);
        if (!right) continue;
        Verdict verdict = Verdict::Wrong;
        if (readable && compared(*text) == compared(*right)) verdict = Verdict::Right;
        else if (readable && unaccented(*text) == unaccented(*right)) verdict = Verdict::AccentsOff;
        // Made from the shown text, even for an unreadable answer, so that the nearest right
        // answer can still be picked and displayed. It has no say in the verdict itself.
        auto diff = LetterDiff::between(result.typed, answer);
        // Relies on the order of Verdict, best first: Right is less than AccentsOff, which is less
        // than Wrong. On a full tie the earlier answer stays.
        const bool better = !found || verdict < result.verdict ||
                            (verdict == result.verdict && lettersOff(diff) < lettersOff(result.diff));
        if (!better) continue;
        found = true;
        result.verdict = verdict;
        result.answer = answer;
        result.diff = std::move(diff);
    }
    // With no usable right answer the loop leaves the initial Wrong, and Again is suggested.
    switch (result.verdict) {
        case Verdict::Right: result.suggested = Grade::Good; break;
        case Verdict::AccentsOff: result.suggested = options_.ignoreAccents ? Grade::Good : Grade::Hard; break;
        case Verdict::Wrong:
        case Verdict::Unjudged: result.suggested = Grade::Again; break;
    }
    return result;
}

std::vector<std::string> AnswerJudge::catalogueAnswers(std::string_view english) {
    std::vector<std::string> answers;
    for (const auto spanish : spanishWordsFor(english)) answers.emplace_back(spanish);
    return answers;
}

}  // namespace lexivo
