/*
 * Looks up each word given to the word subcommand and prints its cards, as text or as one JSON
 * object a line. A typed text is tidied, matched against the catalogue and the learner's own
 * words, and tried again without its article when nothing matched. Each match becomes a Card,
 * which joins the entry to its verb or adjective forms and its accepted translations; the printers
 * read nothing but the Card. The grammar tables may be missing: the look-up then goes on with own
 * words alone, and the exit status is 1.
 */
#include "app/WordCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "study/OwnWords.h"
#include "support/PrintableText.h"
#include "vocabulary/GrammarTables.h"
#include "vocabulary/UnicodeText.h"

namespace lexivo {
namespace {

using nlohmann::json;

// One card: a catalogue entry's grammar, or what an own word says of itself.
struct Card {
    EntryGrammar entry;
    // Null unless the entry is a verb the tables have forms for. The card does not own it, nor the
    // adjective forms below.
    const VerbParadigm* verb = nullptr;
    const AdjectiveForms* adjective = nullptr;
    std::vector<std::string> accepted;
};

std::string lowered(std::string_view text) { return UnicodeText::folded(text); }

// An own word written with its article ("el girasol") is a noun of that article's gender.
EntryGrammar ownEntry(const OwnWord& word) {
    // Filled by position: English, Spanish, part of speech, and the rest empty until an article
    // tells more.
    EntryGrammar entry{word.english, word.spanish, "", "", "", "", "", "", ""};
    const std::size_t space = word.spanish.find(' ');
    // Without a space this takes zero letters, so a bare "el" is not read as an article and the
    // substr below never starts from npos. "el girasol" has its space at 2: the article is "el"
    // and the word kept is "girasol".
    const std::string first = lowered(word.spanish.substr(0, space == std::string::npos ? 0 : space));
    if (first == "el" || first == "la") {
        entry.part = "noun";
        entry.gender = first == "el" ? "m" : "f";
        entry.article = first;
        entry.pluralArticle = first == "el" ? "los" : "las";
        entry.spanish = word.spanish.substr(space + 1);
    }
    return entry;
}

// Without tables the card is the entry alone. Otherwise the part of speech decides which forms are
// looked up, so an own word without an article, whose part is empty, gets none.
Card cardOf(const GrammarTables* tables, EntryGrammar entry) {
    // entry is moved from here on; the lines below must read card.entry.
    Card card{std::move(entry), nullptr, nullptr, {}};
    if (!tables) return card;
    const std::string spanish = lowered(card.entry.spanish);
    if (card.entry.part == "verb") card.verb = tables->verb(spanish);
    if (card.entry.part == "adjective") card.adjective = tables->adjective(spanish);
    // Goes in before the translations, so that the duplicate check below sees it and does not list
    // it twice.
    if (!card.entry.otherGender.empty()) card.accepted.push_back(card.entry.otherGender);
    for (const std::string& other : tables->translations(card.entry.english, card.entry.part))
        if (lowered(other) != spanish &&
            std::find(card.accepted.begin(), card.accepted.end(), other) == card.accepted.end())
            card.accepted.push_back(other);
    return card;
}

// Catalogue cards come first, then own words. The text must match a whole English or Spanish side;
// an article is not taken off the typed text here.
std::vector<Card> exactCardsFor(const GrammarTables* tables, std::string_view text) {
    std::vector<Card> cards;
    const std::string wanted = lowered(text);
    if (tables)
        for (const EntryGrammar* entry : tables->entriesFor(text)) cards.push_back(cardOf(tables, *entry));
    for (const OwnWord& word : ownWords()) {
        const EntryGrammar own = ownEntry(word);
        // An own word kept as "el girasol" is found with or without its article. One condition for
        // the three spellings gives it one card even when several match.
        if (lowered(word.english) == wanted || lowered(word.spanish) == wanted || lowered(own.spanish) == wanted)
            cards.push_back(cardOf(tables, own));
    }
    // A verb the drills have though no card asks for it (estar, conocer): its forms alone.
    if (cards.empty() && tables && tables->verb(wanted))
        cards.push_back(cardOf(tables, EntryGrammar{"", wanted, "verb", "", "", "", "", "", ""}));
    return cards;
}

// The text as a learner means it: spaces around or doubled inside (" casa ", "fin  de semana")
// are no part of the word.
std::string tidied(std::string_view text) {
    // A space is held back until a further letter follows, and noted only once out has a letter,
    // so those at either end vanish: " fin  de " becomes "fin de". Going byte by byte is sound in
    // UTF-8, where no part of a longer character equals a space or a tab.
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// A noun looked up with its article ("la casa", as the card writes it) finds the noun's cards
// that take that article; "el casa" finds none.
std::vector<Card> cardsWithArticle(const GrammarTables* tables, std::string_view text) {
    // Cuts at the first space, so "las gafas de sol" asks for "gafas de sol" with "las". The text
    // comes tidied, so one space parts the article from the word.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return {};
    const std::string article = lowered(text.substr(0, space));
    static constexpr std::string_view kArticles[] = {"el", "la", "los", "las"};
    if (std::find(std::begin(kArticles), std::end(kArticles), article) == std::end(kArticles)) return {};
    std::vector<Card> cards;
    for (Card& card : exactCardsFor(tables, text.substr(space + 1))) {
        // The article the card writes: "el/la" for either, "las" for a plural-only noun.
        std::vector<std::string> takes;
        // "el/la" splits into "el" and "la", and either one matches. An empty article gives no
        // pieces, so such a card is left out.
        std::istringstream written(card.entry.article);
        for (std::string one; std::getline(written, one, '/');) takes.push_back(one);
        if (card.entry.isNoun() && std::find(takes.begin(), takes.end(), article) != takes.end())
            cards.push_back(std::move(card));
    }
    return cards;
}

// The whole text goes first, so a phrase or own word that itself begins with an article is found
// as it stands.
std::vector<Card> cardsFor(const GrammarTables* tables, std::string_view typed) {
    const std::string text = tidied(typed);
    std::vector<Card> cards = exactCardsFor(tables, text);
    if (cards.empty()) cards = cardsWithArticle(tables, text);
    return cards;
}

json orNull(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

// The casts here and in printVerb need each enum to run from 0 to its count less one without gaps.
json formsJson(const Card& card) {
    if (card.verb) {
        json forms = json::object();
        for (std::size_t t = 0; t < VerbParadigm::kTenseCount; ++t) {
            json persons = json::object();
            for (std::size_t p = 0; p < VerbParadigm::kPersonCount; ++p)
                persons[std::string(VerbParadigm::personName(static_cast<VerbPerson>(p)))] =
                    orNull(std::string(card.verb->form(static_cast<VerbTense>(t), static_cast<VerbPerson>(p))));
            forms[std::string(VerbParadigm::tenseName(static_cast<VerbTense>(t)))] = persons;
        }
        json imperative = json::object();
        for (std::size_t p = 0; p < VerbParadigm::kImperativeCount; ++p) {
            const auto person = static_cast<ImperativePerson>(p);
            imperative[std::string(VerbParadigm::imperativeName(person))] =
                orNull(std::string(card.verb->imperative(person)));
        }
        forms["imperativo"] = imperative;
        forms["gerundio"] = orNull(std::string(card.verb->gerund()));
        forms["participio"] = orNull(std::string(card.verb->participle()));
        return forms;
    }
    // nlohmann::json turns a braced list of pairs that each start with a string into an object,
    // not an array; cardJson relies on the same rule.
    if (card.adjective)
        return {{"m sg", card.adjective->masculineSingular},
                {"f sg", card.adjective->feminineSingular},
                {"m pl", card.adjective->masculinePlural},
                {"f pl", card.adjective->femininePlural}};
    return nullptr;
}

json cardJson(const Card& card) {
    const EntryGrammar& e = card.entry;
    return {{"spanish", e.spanish},         {"english", orNull(e.english)}, {"partOfSpeech", orNull(e.part)},
            {"article", orNull(e.article)}, {"gender", orNull(e.gender)},   {"plural", orNull(e.plural)},
            {"accepted", card.accepted},    {"forms", formsJson(card)}};
}

// Any value but "m" and "f", an empty one included, reads as either gender.
const char* genderName(const std::string& gender) {
    if (gender == "m") return "masculine";
    if (gender == "f") return "feminine";
    return "masculine or feminine";
}

// Width counts characters, not bytes: "está" is 5 bytes but 4 characters, so a width of 16 adds 12
// spaces. A text that fills the width still gets one space, which keeps neighbouring cells apart.
// Text that is not valid UTF-8 is measured in bytes.
std::string padded(std::string_view text, std::size_t width) {
    const auto unicode = UnicodeText::fromUtf8(text);
    const std::size_t letters = unicode ? UnicodeText::characterCount(*unicode) : text.size();
    return std::string(text) + std::string(width > letters ? width - letters : 1, ' ');
}

// One row of the verb's table: its name, then the cells in columns (the last one unpadded).
void printRow(std::ostream& out, std::string_view name, const std::vector<std::string>& cells, std::size_t column) {
    // With the indent of 2 the first cell starts 25 characters in, and with columns of 16 the next
    // ones at 41 and 57. The gerundio and participio lines repeat this 23 and must change with it.
    constexpr std::size_t kFirst = 23;
    out << "  " << padded(name, kFirst);
    for (std::size_t i = 0; i < cells.size(); ++i) out << (i + 1 < cells.size() ? padded(cells[i], column) : cells[i]);
    out << '\n';
}

void printVerb(const VerbParadigm& verb, std::ostream& out) {
    constexpr std::size_t kColumn = 16;
    std::vector<std::string> persons;
    for (std::size_t p = 0; p < VerbParadigm::kPersonCount; ++p)
        persons.emplace_back(VerbParadigm::personName(static_cast<VerbPerson>(p)));
    // The empty name leaves the first column blank, so the persons stand above their forms; both
    // loops take the persons in the same order.
    printRow(out, "", persons, kColumn);
    for (std::size_t t = 0; t < VerbParadigm::kTenseCount; ++t) {
        std::vector<std::string> forms;
        for (std::size_t p = 0; p < VerbParadigm::kPersonCount; ++p)
            forms.emplace_back(verb.form(static_cast<VerbTense>(t), static_cast<VerbPerson>(p)));
        printRow(out, VerbParadigm::tenseName(static_cast<VerbTense>(t)), forms, kColumn);
    }
    std::vector<std::string> imperative;
    for (std::size_t p = 0; p < VerbParadigm::kImperativeCount; ++p) {
        const auto person = static_cast<ImperativePerson>(p);
        const std::string_view form = verb.imperative(person);
        imperative.push_back(std::string(VerbParadigm::imperativeName(person)) + ": " +
                             std::string(form.empty() ? "-" : form));
    }
    // These cells carry their own person names, as the imperative has its own set of persons and
    // cannot use the heading. That makes them longer, hence columns of 20.
    printRow(out, "imperativo", imperative, kColumn + 4);
    out << "  " << padded("gerundio", 23) << verb.gerund() << '\n';
    out << "  " << padded("participio", 23) << verb.participle() << '\n';
}

void printCard(const Card& card, std::ostream& out) {
    const EntryGrammar& e = card.entry;
    out << escapeControls(e.isNoun() ? e.withArticle() : e.spanish);
    if (!e.part.empty()) out << "  (" << e.part << (e.isNoun() ? std::string(", ") + genderName(e.gender) : "") << ")";
    out << '\n';
    if (!e.english.empty()) out << "  English: " << escapeControls(e.english) << '\n';
    // A plural-only noun has the same article in both places, such as "las", and its plural would
    // repeat the first line. An own word has no plural recorded and prints none either.
    if (e.isNoun() && !e.plural.empty() && e.article != e.pluralArticle)
        out << "  plural: " << e.pluralArticle << ' ' << e.plural << '\n';
    if (!e.note.empty()) out << "  also: " << e.note << '\n';
    if (!card.accepted.empty()) {
        out << "  also accepted:";
        for (std::size_t i = 0; i < card.accepted.size(); ++i) out << (i ? ", " : " ") << card.accepted[i];
        out << '\n';
    }
    if (card.adjective)
        out << "  forms: " << card.adjective->masculineSingular << ", " << card.adjective->feminineSingular << ", "
            << card.adjective->masculinePlural << ", " << card.adjective->femininePlural << '\n';
    if (card.verb) printVerb(*card.verb, out);
}

}  // namespace

WordCommand::WordCommand(CLI::App& app)
    : command_(app.add_subcommand("word",
                                  "Show a word's card: part of speech, article and gender, plural, "
                                  "the translations accepted, a verb's forms or an adjective's")) {
    // The options write into this object's members during the parse, so it must stay where it is
    // until then. required() means run() has at least one text after a successful parse.
    command_->add_option("TEXT", texts_, "Spanish or English words of the catalogue or your own words")->required();
    command_->add_flag("--json", json_, "One JSON object a card, a line each");
}

bool WordCommand::selected() const { return command_->parsed(); }

int WordCommand::run(std::ostream& out, std::ostream& err) const {
    const GrammarTables* tables = GrammarTables::shared();
    // Starts false without tables, so the status is 1 even when the own words answer every text.
    bool allFound = tables != nullptr;
    if (!tables) err << "lexivo word: " << GrammarTables::sharedProblem() << "; only own words are shown\n";
    bool printed = false;
    for (const std::string& text : texts_) {
        // Reading the text and finding its cards is ICU's work; printing a card is too.
        const Expected<std::optional<std::vector<Card>>> found = UnicodeText::attempt(
            [&] { return UnicodeText::isValidUtf8(text) ? std::optional(cardsFor(tables, text)) : std::nullopt; });
        if (!found) {
            err << "lexivo word: \"" << escapeControls(UnicodeText::repairedUtf8(text))
                << "\" could not be read: " << found.error().message << '\n';
            allFound = false;
            continue;
        }
        if (!*found) {
            err << "lexivo word: \"" << escapeControls(UnicodeText::repairedUtf8(text)) << "\" is not valid UTF-8\n";
            allFound = false;
            continue;
        }
        const std::vector<Card>& cards = **found;
        if (cards.empty()) {
            out << "no catalogue word or own word is \"" << escapeControls(text) << "\"\n";
            allFound = false;
        }
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (json_) {
                out << escapeInvisiblesInJson(cardJson(cards[i]).dump()) << '\n';
            } else {
                // The card is built in a string first, so one that fails halfway leaves nothing on
                // out, just the error line.
                std::ostringstream card;
                if (const auto shown = UnicodeText::attempt([&] { printCard(cards[i], card); }); !shown) {
                    err << "lexivo word: the card of \"" << escapeControls(cards[i].entry.spanish)
                        << "\" could not be printed: " << shown.error().message << '\n';
                    allFound = false;
                    continue;
                }
                // The blank line goes between cards, across texts too, and not before the first. A
                // failed card skips the flag below and so adds no gap.
                if (printed) out << '\n';
                out << card.str();
            }
            printed = true;
        }
    }
    out.flush();
    return allFound ? 0 : 1;
}

}  // namespace lexivo
