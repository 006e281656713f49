#pragma once
// What the conjugation drill asks: a verb in one tense, with the forms of its six persons.
// An item (verb and tense) has its own memory, kept in the progress store beside the words'
// under a key of its own ("tener", U+001F, "pretérito"): no catalogue or own word can have
// that key, as neither takes a control character.
//
//     const auto key = verbItemKey({"tener", VerbTense::Preterito});   // "tener\x1Fpretérito"
//     parseVerbItemKey(key)->tense;                                    // VerbTense::Preterito

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

enum class VerbTense {
    Presente,
    Preterito,
    Imperfecto,
    Futuro,
    Condicional,
    SubjuntivoPresente,
    SubjuntivoImperfecto,
    Imperativo,
};
inline constexpr std::size_t kVerbTenseCount = 8;
inline constexpr std::size_t kVerbPersonCount = 6;

// The six persons, in the order of a conjugation table. The imperative has no yo; its third
// persons are usted and ustedes.
enum class VerbPerson { Yo, Tu, El, Nosotros, Vosotros, Ellos };

// "presente", "pretérito", "imperfecto", "futuro", "condicional", "subjuntivo presente",
// "subjuntivo imperfecto", "imperativo": the names kept, printed and shown.
std::string_view tenseName(VerbTense tense);
std::optional<VerbTense> tenseFromName(std::string_view name);
const std::array<VerbTense, kVerbTenseCount>& allTenses();
// Presente, pretérito, imperfecto and futuro: what a new learner drills.
std::vector<VerbTense> defaultDrilledTenses();

// "yo", "tú", "él / ella", "nosotros", "vosotros", "ellos / ellas"; in the imperative "usted"
// and "ustedes" for the third persons.
std::string_view personName(VerbPerson person, VerbTense tense);

struct VerbItem {
    std::string verb;  // the infinitive, as the catalogue writes it ("tener", "levantarse")
    VerbTense tense = VerbTense::Presente;
    bool operator==(const VerbItem&) const = default;
};

inline constexpr char kVerbItemSeparator = '\x1F';
std::string verbItemKey(const VerbItem& item);
// The item a key names; nothing for a word's key.
std::optional<VerbItem> parseVerbItemKey(std::string_view key);
inline bool isVerbItemKey(std::string_view key) { return key.find(kVerbItemSeparator) != std::string_view::npos; }

// A verb's forms, tense by tense and person by person as the lexicon gives them: the finite
// forms of a `-se` verb bare ("levanto"), its imperative with the pronoun attached
// ("levántate"). An empty form is one the verb does not have (yo in the imperative).
struct VerbForms {
    std::string infinitive;
    std::array<std::array<std::string, kVerbPersonCount>, kVerbTenseCount> tenses{};

    const std::string& form(VerbTense tense, VerbPerson person) const {
        return tenses[static_cast<std::size_t>(tense)][static_cast<std::size_t>(person)];
    }
    // Whether it is a pronominal verb ("levantarse"), whose finite forms take their pronoun.
    bool pronominal() const;
    // The form as the learner writes it: the pronoun before a `-se` verb's finite form ("me
    // levanto"); empty where the verb has none.
    std::string written(VerbTense tense, VerbPerson person) const;
};

// Where the drill finds a verb's forms: nothing for a word that is no verb it can conjugate.
using VerbFormsLookup = std::function<const VerbForms*(std::string_view infinitive)>;

}  // namespace lexivo
