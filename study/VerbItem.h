#pragma once
// What the conjugation drill asks: a verb in one of eight tenses (the seven of the grammar
// tables and the affirmative imperative), with the forms of its persons from the verb's
// paradigm (vocabulary/GrammarTables). An item (verb and tense) has its own memory, kept in the
// progress store beside the words' under a key of its own ("tener", U+001F, "pretérito"): no
// catalogue or own word can have that key, as neither takes a control character.
//
//     const auto key = verbItemKey({"tener", DrillTense::Preterito});   // "tener\x1Fpretérito"
//     parseVerbItemKey(key)->tense;                                     // DrillTense::Preterito
//     drillForm(*tables->verb("tener"), DrillTense::Imperativo, VerbPerson::El);   // "tenga"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vocabulary/GrammarTables.h"

namespace lexivo {

enum class DrillTense {
    Presente,
    Preterito,
    Imperfecto,
    Futuro,
    Condicional,
    SubjuntivoPresente,
    SubjuntivoImperfecto,
    Imperativo,
};
inline constexpr std::size_t kDrillTenseCount = 8;
inline constexpr std::size_t kDrillPersonCount = VerbParadigm::kPersonCount;

// "presente", "pretérito", "imperfecto", "futuro", "condicional", "subjuntivo presente",
// "subjuntivo imperfecto", "imperativo": the names kept, printed and shown.
std::string_view drillTenseName(DrillTense tense);
std::optional<DrillTense> drillTenseFromName(std::string_view name);
const std::array<DrillTense, kDrillTenseCount>& allDrillTenses();
// Presente, pretérito, imperfecto and futuro: what a new learner drills.
std::vector<DrillTense> defaultDrilledTenses();

// The person as the card names it: "yo", "tú", "él / ella", "nosotros", "vosotros",
// "ellos / ellas"; in the imperative "usted" and "ustedes" for the third persons.
std::string_view drillPersonName(VerbPerson person, DrillTense tense);

// The form a learner writes for the person in the tense, as the paradigm gives it (a `-se`
// verb's finite forms with their pronoun, "me levanto"; its imperative with the pronoun
// attached, "levántate"). The imperative's third persons are usted and ustedes; it has no yo,
// and a slot the verb lacks is empty.
std::string_view drillForm(const VerbParadigm& verb, DrillTense tense, VerbPerson person);
// Whether it is a pronominal verb ("levantarse").
bool isPronominal(const VerbParadigm& verb);

struct VerbItem {
    std::string verb;  // the infinitive, as the catalogue writes it ("tener", "quejarse")
    DrillTense tense = DrillTense::Presente;
    bool operator==(const VerbItem&) const = default;
};

inline constexpr char kVerbItemSeparator = '\x1F';
std::string verbItemKey(const VerbItem& item);
// The item a key names; nothing for a word's key.
std::optional<VerbItem> parseVerbItemKey(std::string_view key);
inline bool isVerbItemKey(std::string_view key) { return key.find(kVerbItemSeparator) != std::string_view::npos; }

// Where the drill finds a verb's paradigm: nothing for a word it cannot conjugate.
using VerbParadigmLookup = std::function<const VerbParadigm*(std::string_view infinitive)>;

}  // namespace lexivo
