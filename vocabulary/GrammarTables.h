#pragma once
// The grammar of the catalogue's words: each entry's part of speech and, for a noun, its gender,
// article and plural; an adjective's four forms; a verb's 49 forms; the translations the
// bilingual dictionary gives an English word; and the spellings of a form that differ only in
// accents and are other words. The tables are data files under the resource folder's
// grammar/ (made at build time by tools/grammar, under the lexicon's own licence), read at run
// time, never compiled in.
//
// Looking a verb up:
//
//     const GrammarTables* grammar = GrammarTables::shared();   // read on first use
//     if (!grammar) show(GrammarTables::sharedProblem());        // said once, nothing else breaks
//     if (const VerbParadigm* tener = grammar->verb("tener")) {
//         tener->form(VerbTense::Presente, VerbPerson::Yo);      // "tengo"
//         tener->imperative(ImperativePerson::Tu);               // "ten"
//         tener->gerund();                                       // "teniendo"
//         tener->participle();                                   // "tenido"
//     }
//     // A -se verb's finite forms carry the pronoun ("me levanto"), its imperatives and gerund
//     // the enclitic ("levántate", "levantándose"); a slot with no form (haber's imperative)
//     // is empty.
//
// Slots are also addressed by number (0..48, in kSlotNames order: the seven tenses' six persons,
// then imperativo's five, then gerundio and participio); the names are the ones `lexivo word
// --json` gives ("presente", "subjuntivo imperfecto", "yo", "tú", "usted"...).
//
// shared() reads the files once, on the first call from any thread, and keeps them for the
// run; call it off the screen's thread (a review's worker), never before the first frame.

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/Expected.h"

namespace lexivo {

enum class VerbTense { Presente, Preterito, Imperfecto, Futuro, Condicional, SubjuntivoPresente, SubjuntivoImperfecto };
enum class VerbPerson { Yo, Tu, El, Nosotros, Vosotros, Ellos };
enum class ImperativePerson { Tu, Usted, Nosotros, Vosotros, Ustedes };

class VerbParadigm {
public:
    static constexpr std::size_t kTenseCount = 7;
    static constexpr std::size_t kPersonCount = 6;
    static constexpr std::size_t kImperativeCount = 5;
    static constexpr std::size_t kSlotCount = kTenseCount * kPersonCount + kImperativeCount + 2;
    static constexpr std::size_t kGerundSlot = kSlotCount - 2;
    static constexpr std::size_t kParticipleSlot = kSlotCount - 1;

    // "presente yo" ... "imperativo ustedes", "gerundio", "participio": the tables' header.
    static const std::array<std::string, kSlotCount>& slotNames();
    static std::string_view tenseName(VerbTense tense);               // "subjuntivo presente"
    static std::string_view personName(VerbPerson person);            // "nosotros"
    static std::string_view imperativeName(ImperativePerson person);  // "usted"

    VerbParadigm(std::string infinitive, std::array<std::string, kSlotCount> forms)
        : infinitive_(std::move(infinitive)), forms_(std::move(forms)) {}

    const std::string& infinitive() const { return infinitive_; }
    std::string_view form(VerbTense tense, VerbPerson person) const;
    std::string_view imperative(ImperativePerson person) const;
    std::string_view gerund() const { return forms_[kGerundSlot]; }
    std::string_view participle() const { return forms_[kParticipleSlot]; }
    std::string_view slot(std::size_t index) const { return forms_.at(index); }

private:
    std::string infinitive_;
    std::array<std::string, kSlotCount> forms_;
};

// What the tables know of one catalogue entry (an English word and its Spanish).
struct EntryGrammar {
    std::string english;
    std::string spanish;
    // "noun", "verb", "adjective", "adverb", "pronoun", "preposition", "determiner", "number",
    // "conjunction", "interjection", or empty for a phrase the lexicon cannot place.
    std::string part;
    std::string gender;         // a noun's: "m", "f" or "mf" (both, el/la)
    std::string article;        // "el", "la", "el/la"; "los"/"las" for a plural-only noun
    std::string pluralArticle;  // "los", "las", "los/las"
    std::string plural;         // the plural ("casas"; "crisis" for one form for both numbers)
    std::string otherGender;    // the form of the other gender a teacher accepts ("cansada")
    std::string note;           // the other meaning of a noun whose gender tells two apart

    bool isNoun() const { return part == "noun" && !article.empty(); }
    // "la casa", "el agua", "el/la estudiante": the Spanish in lower case after its article,
    // as a teacher writes it; the Spanish alone when it takes no article.
    std::string withArticle() const;
    // The articles a learner may type before the noun: {"la"}, {"el", "la"} for el/la.
    std::vector<std::string> articles() const;
};

struct AdjectiveForms {
    std::string masculineSingular, feminineSingular, masculinePlural, femininePlural;
};

class GrammarTables {
public:
    // Reads every table from `folder`. A missing file, a header that is not the one expected,
    // a line with the wrong number of fields or a verb without its 49 slots is an Error naming
    // the file and the line.
    static Expected<GrammarTables> read(const std::filesystem::path& folder);

    // The program's tables from the resource folder's grammar/, read once on first use; null
    // when they could not be read, and then sharedProblem() says why.
    static const GrammarTables* shared();
    static std::string sharedProblem();

    // The infinitives of the verb table in `folder` alone (its first column), without building
    // the paradigms or the other tables: for a count that asks only which verbs can be drilled.
    // The table is checked as read() checks it (UTF-8, its header, every line's fields); empty
    // when it fails. sharedVerbNames(): the program's, read once on first use.
    static std::set<std::string, std::less<>> readVerbNames(const std::filesystem::path& folder);
    static const std::set<std::string, std::less<>>& sharedVerbNames();

    // By the infinitive as the tables write it: lower case, NFC ("reír", "quejarse").
    const VerbParadigm* verb(std::string_view infinitive) const;
    const std::vector<VerbParadigm>& verbs() const { return verbs_; }

    // The entry of this English word and Spanish, or null.
    const EntryGrammar* entry(std::string_view english, std::string_view spanish) const;
    // The entries whose Spanish (compared in lower case) or English is `word`, catalogue order.
    std::vector<const EntryGrammar*> entriesFor(std::string_view word) const;
    const std::vector<EntryGrammar>& entries() const { return entries_; }

    const AdjectiveForms* adjective(std::string_view masculineSingular) const;
    // The Spanish the dictionary gives for an English word in this part of speech (empty: none).
    const std::vector<std::string>& translations(std::string_view english, std::string_view part) const;
    // The other real words spelt as `form` but for its accents ("tu" -> {"tú"}).
    const std::vector<std::string>& accentNeighbours(std::string_view form) const;

private:
    std::vector<VerbParadigm> verbs_;
    std::map<std::string, std::size_t, std::less<>> verbIndex_;
    std::vector<EntryGrammar> entries_;
    std::map<std::string, std::size_t, std::less<>> entryIndex_;  // "english\tspanish"
    // Each entry's Spanish and English in lower case, to the entries that have it.
    std::multimap<std::string, std::size_t, std::less<>> wordIndex_;
    std::map<std::string, AdjectiveForms, std::less<>> adjectives_;
    std::map<std::string, std::vector<std::string>, std::less<>> translations_;  // "english\tpart"
    std::map<std::string, std::vector<std::string>, std::less<>> accents_;
};

}  // namespace lexivo
