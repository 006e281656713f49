/*
 * Turns a verb and tense into one text key and back, and reads a drilled tense's names and forms
 * from a paradigm. The imperative has its own path; the other tenses are cast straight to
 * VerbTense, so both enumerations must number them alike. Keys are written and parsed with the
 * same tense names, so renaming a tense makes its existing keys unreadable.
 */
#include "study/VerbItem.h"

namespace lexivo {
namespace {

// Indexed by the value of VerbPerson, so the order must follow that enumeration.
constexpr std::array<std::string_view, kDrillPersonCount> kPersonNames = {
    "yo", "tú", "él / ella", "nosotros", "vosotros", "ellos / ellas",
};

}  // namespace

std::string_view drillTenseName(DrillTense tense) {
    if (tense == DrillTense::Imperativo) return "imperativo";
    return VerbParadigm::tenseName(static_cast<VerbTense>(tense));
}

std::optional<DrillTense> drillTenseFromName(std::string_view name) {
    for (const DrillTense tense : allDrillTenses())
        if (drillTenseName(tense) == name) return tense;
    return std::nullopt;
}

// This order also decides which tense VerbDrill::judge reports when a typed form fits several.
const std::array<DrillTense, kDrillTenseCount>& allDrillTenses() {
    static constexpr std::array<DrillTense, kDrillTenseCount> tenses = {
        DrillTense::Presente,
        DrillTense::Preterito,
        DrillTense::Imperfecto,
        DrillTense::Futuro,
        DrillTense::Condicional,
        DrillTense::SubjuntivoPresente,
        DrillTense::SubjuntivoImperfecto,
        DrillTense::Imperativo,
    };
    return tenses;
}

std::vector<DrillTense> defaultDrilledTenses() {
    return {DrillTense::Presente, DrillTense::Preterito, DrillTense::Imperfecto, DrillTense::Futuro};
}

std::string_view drillPersonName(VerbPerson person, DrillTense tense) {
    if (tense == DrillTense::Imperativo && person == VerbPerson::El) return "usted";
    if (tense == DrillTense::Imperativo && person == VerbPerson::Ellos) return "ustedes";
    return kPersonNames[static_cast<std::size_t>(person)];
}

std::string_view drillForm(const VerbParadigm& verb, DrillTense tense, VerbPerson person) {
    if (tense != DrillTense::Imperativo) return verb.form(static_cast<VerbTense>(tense), person);
    switch (person) {
        // The empty form is what makes askablePersons pass over yo.
        case VerbPerson::Yo: return {};
        case VerbPerson::Tu: return verb.imperative(ImperativePerson::Tu);
        case VerbPerson::El: return verb.imperative(ImperativePerson::Usted);
        case VerbPerson::Nosotros: return verb.imperative(ImperativePerson::Nosotros);
        case VerbPerson::Vosotros: return verb.imperative(ImperativePerson::Vosotros);
        case VerbPerson::Ellos: return verb.imperative(ImperativePerson::Ustedes);
    }
    return {};
}

// The length test keeps a bare "se" from counting as a pronominal verb.
bool isPronominal(const VerbParadigm& verb) {
    return verb.infinitive().size() > 2 && verb.infinitive().ends_with("se");
}

std::string verbItemKey(const VerbItem& item) {
    return item.verb + kVerbItemSeparator + std::string(drillTenseName(item.tense));
}

std::optional<VerbItem> parseVerbItemKey(std::string_view key) {
    // Splits at the first separator, so a verb must not contain one. An empty verb, or a remainder
    // that is not exactly a tense name, gives nullopt.
    const auto separator = key.find(kVerbItemSeparator);
    if (separator == std::string_view::npos || separator == 0) return std::nullopt;
    const auto tense = drillTenseFromName(key.substr(separator + 1));
    if (!tense) return std::nullopt;
    return VerbItem{std::string(key.substr(0, separator)), *tense};
}

}  // namespace lexivo
