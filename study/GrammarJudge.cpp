#include "study/GrammarJudge.h"

#include <algorithm>
#include <array>
#include <optional>

#include "vocabulary/UnicodeText.h"

namespace lexivo {
namespace {

using Verdict = AnswerJudge::Verdict;
using Rule = GrammarJudge::Rule;

constexpr std::array<std::string_view, 4> kArticles = {"el", "la", "los", "las"};

std::string lowered(std::string_view text) { return UnicodeText::folded(text); }

// "la casa" -> {"la", "casa"}; text that does not begin with an article and a word -> {"", text}.
std::pair<std::string, std::string> splitArticle(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || space + 1 >= text.size()) return {"", std::string(text)};
    const std::string first = lowered(text.substr(0, space));
    if (std::find(kArticles.begin(), kArticles.end(), first) == kArticles.end()) return {"", std::string(text)};
    std::string_view rest = text.substr(space + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return {first, std::string(rest)};
}

// One right answer of the card, with what its grammar says.
struct Answer {
    std::string spanish;                  // as the catalogue (or the own word) writes it
    const EntryGrammar* entry = nullptr;  // its line in the tables, if any
    std::vector<std::string> articles;    // the articles it takes; empty when it is no noun
    std::string noun;                     // the Spanish without its article
    std::string shown;                    // "la casa": as the card shows it
};

struct Context {
    GrammarJudge::Options options;
    const GrammarTables* tables = nullptr;
    std::string english;
    std::string typed;         // trimmed, NFC, as it may be shown
    std::string typedArticle;  // lower case, when the typed text begins with one
    std::string typedWord;     // the typed text without that article
    std::vector<Answer> answers;
};

struct Outcome {
    Rule rule = Rule::Wrong;
    std::string heldAgainst;  // the text the diff compares the typed text with
    std::string answer;       // the card's answer this outcome speaks of
    std::string note;
};

Verdict compare(std::string_view typed, std::string_view right) {
    return AnswerJudge().judge(typed, {std::string(right)}).verdict;
}

// `typed` differs from the right word `word` only in its accents: another word when the
// tables know that spelling as one (tu, tú), else a slip.
Outcome accentOutcome(const GrammarTables* tables, std::string_view typed, std::string_view word, const Answer& a) {
    if (tables) {
        const auto& neighbours = tables->accentNeighbours(lowered(word));
        if (std::find(neighbours.begin(), neighbours.end(), lowered(typed)) != neighbours.end())
            return {Rule::AnotherWord, a.shown, a.shown, std::string(typed) + " is another word: " + std::string(word)};
    }
    return {Rule::AccentSlip, a.shown, a.shown, ""};
}

std::string articleNote(const Answer& a) { return "with its article: " + a.shown; }

bool articleFits(const Answer& a, std::string_view article) {
    return std::find(a.articles.begin(), a.articles.end(), article) != a.articles.end();
}

// --- the rules, in the order they are tried --------------------------------------------------

std::optional<Outcome> theAnswer(const Context& c) {
    for (const Answer& a : c.answers) {
        if (a.articles.empty()) {
            const Verdict v = compare(c.typed, a.spanish);
            if (v == Verdict::Right) return Outcome{Rule::Exact, a.spanish, a.shown, ""};
            if (v == Verdict::AccentsOff) {
                Outcome o = accentOutcome(c.tables, c.typed, a.spanish, a);
                o.heldAgainst = a.spanish;
                return o;
            }
            continue;
        }
        if (c.typedArticle.empty() || !articleFits(a, c.typedArticle)) continue;
        const Verdict v = compare(c.typedWord, a.noun);
        if (v == Verdict::Right) return Outcome{Rule::Exact, c.typedArticle + " " + a.noun, a.shown, ""};
        if (v == Verdict::AccentsOff) {
            Outcome o = accentOutcome(c.tables, c.typedWord, a.noun, a);
            o.heldAgainst = c.typedArticle + " " + a.noun;
            return o;
        }
    }
    return std::nullopt;
}

std::optional<Outcome> withoutArticle(const Context& c) {
    if (!c.typedArticle.empty()) return std::nullopt;
    for (const Answer& a : c.answers) {
        if (a.articles.empty()) continue;
        const Verdict v = compare(c.typed, a.noun);
        if (v == Verdict::Wrong) continue;
        Outcome o = v == Verdict::Right ? Outcome{Rule::Exact, a.noun, a.shown, ""}
                                        : accentOutcome(c.tables, c.typed, a.noun, a);
        o.heldAgainst = a.noun;
        if (c.options.articlesAsked && o.rule == Rule::Exact) {
            o.rule = Rule::ArticleMissing;
            o.heldAgainst = a.shown;
            o.note = articleNote(a);
        }
        return o;
    }
    return std::nullopt;
}

std::optional<Outcome> wrongArticle(const Context& c) {
    if (c.typedArticle.empty()) return std::nullopt;
    for (const Answer& a : c.answers) {
        if (a.articles.empty() || articleFits(a, c.typedArticle) || compare(c.typedWord, a.noun) == Verdict::Wrong)
            continue;
        // The other gender's meaning of an English word that has both (el capital for capital).
        if (a.entry && lowered(a.entry->note).starts_with(c.typedArticle + " " + lowered(a.noun) + ":"))
            return Outcome{Rule::Alternative, c.typed, a.shown, "also right · this card asks for " + a.shown};
        return Outcome{Rule::WrongArticle, a.shown, a.shown, articleNote(a)};
    }
    return std::nullopt;
}

std::optional<Outcome> plural(const Context& c) {
    for (const Answer& a : c.answers) {
        if (!a.entry || a.articles.empty() || a.entry->plural.empty()) continue;
        if (lowered(a.entry->plural) == lowered(a.noun)) continue;  // one form for both numbers
        if (compare(c.typedWord, a.entry->plural) == Verdict::Right)
            return Outcome{Rule::Plural, a.entry->pluralArticle + " " + a.entry->plural, a.shown,
                           "the plural; this card asks for " + a.shown};
    }
    return std::nullopt;
}

std::optional<Outcome> otherGender(const Context& c) {
    for (const Answer& a : c.answers) {
        if (!a.entry || a.entry->otherGender.empty()) continue;
        if (compare(c.typedWord, a.entry->otherGender) == Verdict::Right)
            return Outcome{Rule::OtherGender, c.typed, a.shown, "also right · this card asks for " + a.shown};
    }
    return std::nullopt;
}

std::optional<Outcome> alternative(const Context& c) {
    if (!c.tables) return std::nullopt;
    for (const Answer& a : c.answers) {
        if (!a.entry || a.entry->part.empty()) continue;
        for (const std::string& other : c.tables->translations(c.english, a.entry->part)) {
            const bool onCard = std::any_of(c.answers.begin(), c.answers.end(),
                                            [&](const Answer& b) { return lowered(b.noun) == lowered(other); });
            if (!onCard && compare(c.typedWord, other) == Verdict::Right)
                return Outcome{Rule::Alternative, c.typed, a.shown, "also right · this card asks for " + a.shown};
        }
    }
    return std::nullopt;
}

using RuleFunction = std::optional<Outcome> (*)(const Context&);
constexpr std::array<RuleFunction, 6> kRules = {theAnswer, withoutArticle, wrongArticle,
                                                plural,    otherGender,    alternative};

Grade gradeOf(Rule rule, const GrammarJudge::Options& options) {
    switch (rule) {
        case Rule::Exact:
        case Rule::OtherGender:
        case Rule::Alternative: return Grade::Good;
        case Rule::ArticleMissing:
        case Rule::Plural: return Grade::Hard;
        case Rule::AccentSlip: return options.ignoreAccents ? Grade::Good : Grade::Hard;
        case Rule::WrongArticle:
        case Rule::AnotherWord:
        case Rule::Wrong: return Grade::Again;
    }
    return Grade::Again;
}

Verdict verdictOf(Rule rule) {
    switch (rule) {
        case Rule::Exact:
        case Rule::OtherGender:
        case Rule::Alternative:
        case Rule::ArticleMissing: return Verdict::Right;
        case Rule::AccentSlip: return Verdict::AccentsOff;
        default: return Verdict::Wrong;
    }
}

std::size_t letters(std::string_view text) {
    const auto unicode = UnicodeText::fromUtf8(text);
    return unicode ? UnicodeText::characterCount(*unicode) : text.size();
}

// Fewer than two letters in three of the answer's agree with what was typed.
bool sharesLittle(const std::vector<LetterDiff::Piece>& diff, std::string_view answer) {
    std::size_t same = 0;
    for (const auto& piece : diff)
        if (piece.kind == LetterDiff::Kind::Same) same += letters(piece.answer);
    return same * 3 < letters(answer) * 2;
}

// The typed text against `right`, the article apart from the noun when `right` has one, so that
// a missing or wrong article is marked as a whole ("la " missing before "leche") rather than
// letters borrowed from the noun.
std::vector<LetterDiff::Piece> diffOf(const Context& c, const std::string& right) {
    const auto [article, noun] = splitArticle(right);
    if (article.empty() || c.typedWord.empty()) return LetterDiff::between(c.typed, right);
    std::vector<LetterDiff::Piece> diff;
    if (c.typedArticle.empty()) {
        diff.push_back({LetterDiff::Kind::Missing, "", right.substr(0, right.size() - noun.size())});
    } else {
        diff = LetterDiff::between(c.typed.substr(0, c.typedArticle.size()), article);
        diff.push_back({LetterDiff::Kind::Same, " ", " "});
    }
    for (auto& piece : LetterDiff::between(c.typedWord, noun)) {
        if (!diff.empty() && diff.back().kind == piece.kind) {
            diff.back().typed += piece.typed;
            diff.back().answer += piece.answer;
        } else {
            diff.push_back(std::move(piece));
        }
    }
    return diff;
}

Answer answerOf(const GrammarTables* tables, std::string_view english, const std::string& spanish) {
    Answer a;
    a.spanish = spanish;
    a.noun = spanish;
    a.shown = spanish;
    a.entry = tables ? tables->entry(english, spanish) : nullptr;
    if (a.entry && a.entry->isNoun()) {
        a.articles = a.entry->articles();
        a.shown = a.entry->withArticle();
        return a;
    }
    // An answer written with its article (a learner's own "el girasol") asks for it.
    auto [article, word] = splitArticle(spanish);
    if (!article.empty()) {
        a.articles = {article};
        a.noun = word;
        a.shown = article + " " + word;
    }
    return a;
}

}  // namespace

std::string GrammarJudge::shownAnswer(const GrammarTables* tables, std::string_view english, std::string_view spanish) {
    return answerOf(tables, english, std::string(spanish)).shown;
}

GrammarJudge::Judgement GrammarJudge::judge(std::string_view typed, std::string_view english,
                                            const std::vector<std::string>& answers) const {
    auto judged = UnicodeText::attempt([&] { return judgeText(typed, english, answers); });
    return judged ? *std::move(judged) : unjudged(AnswerJudge::unjudged(answers, judged.error().message), english);
}

GrammarJudge::Judgement GrammarJudge::unjudged(AnswerJudge::Judgement base, std::string_view english) const {
    Judgement result;
    static_cast<AnswerJudge::Judgement&>(result) = std::move(base);
    // Finding the noun's article folds the word too: without ICU the answer shows as written.
    if (const auto shown = UnicodeText::attempt([&] { return answerOf(tables_, english, result.answer).shown; }))
        result.answer = *shown;
    result.note = result.problem;
    return result;
}

GrammarJudge::Judgement GrammarJudge::judgeText(std::string_view typed, std::string_view english,
                                                const std::vector<std::string>& answers) const {
    // AnswerJudge makes the typed text safe to show and says what no rule here can mend (an
    // empty answer, control characters, too long).
    const AnswerJudge base({.ignoreAccents = options_.ignoreAccents});
    Judgement result;
    static_cast<AnswerJudge::Judgement&>(result) = base.judge(typed, answers);
    if (result.verdict == Verdict::Unjudged) return unjudged(std::move(result), english);
    Context c{options_, tables_, std::string(english), result.typed, "", result.typed, {}};
    std::tie(c.typedArticle, c.typedWord) = splitArticle(result.typed);
    for (const std::string& spanish : answers) c.answers.push_back(answerOf(tables_, english, spanish));

    const bool readable = !(result.verdict == Verdict::Wrong && compare(typed, typed) == Verdict::Wrong);
    std::optional<Outcome> outcome;
    if (readable)
        for (RuleFunction rule : kRules)
            if ((outcome = rule(c))) break;
    if (!outcome) {
        // Wrong: held against the nearest answer as AnswerJudge found it, shown as the card shows it.
        const std::string shown = c.answers.empty() ? result.answer : answerOf(tables_, english, result.answer).shown;
        outcome = Outcome{Rule::Wrong, shown, shown, ""};
    }
    result.rule = outcome->rule;
    result.verdict = verdictOf(outcome->rule);
    result.suggested = gradeOf(outcome->rule, options_);
    result.answer = outcome->answer;
    result.note = outcome->note;
    // A noun whose gender tells two meanings apart says the other one when nothing else is said.
    if (result.note.empty())
        for (const Answer& a : c.answers)
            if (a.entry && !a.entry->note.empty() && a.shown == result.answer) result.note = a.entry->note;
    result.diff = diffOf(c, outcome->heldAgainst);
    result.sharesLittle =
        outcome->rule == Rule::Wrong && !result.typed.empty() && sharesLittle(result.diff, outcome->heldAgainst);
    return result;
}

}  // namespace lexivo
