#include "study/VerbItem.h"

namespace lexivo {
namespace {

constexpr std::array<std::string_view, kVerbTenseCount> kTenseNames = {
    "presente", "pretérito",           "imperfecto",            "futuro",
    "condicional", "subjuntivo presente", "subjuntivo imperfecto", "imperativo",
};

constexpr std::array<std::string_view, kVerbPersonCount> kPersonNames = {
    "yo", "tú", "él / ella", "nosotros", "vosotros", "ellos / ellas",
};

constexpr std::array<std::string_view, kVerbPersonCount> kReflexivePronouns = {"me", "te", "se", "nos", "os", "se"};

}  // namespace

std::string_view tenseName(VerbTense tense) { return kTenseNames[static_cast<std::size_t>(tense)]; }

std::optional<VerbTense> tenseFromName(std::string_view name) {
    for (const VerbTense tense : allTenses())
        if (tenseName(tense) == name) return tense;
    return std::nullopt;
}

const std::array<VerbTense, kVerbTenseCount>& allTenses() {
    static constexpr std::array<VerbTense, kVerbTenseCount> tenses = {
        VerbTense::Presente,    VerbTense::Preterito,          VerbTense::Imperfecto,           VerbTense::Futuro,
        VerbTense::Condicional, VerbTense::SubjuntivoPresente, VerbTense::SubjuntivoImperfecto, VerbTense::Imperativo,
    };
    return tenses;
}

std::vector<VerbTense> defaultDrilledTenses() {
    return {VerbTense::Presente, VerbTense::Preterito, VerbTense::Imperfecto, VerbTense::Futuro};
}

std::string_view personName(VerbPerson person, VerbTense tense) {
    if (tense == VerbTense::Imperativo && person == VerbPerson::El) return "usted";
    if (tense == VerbTense::Imperativo && person == VerbPerson::Ellos) return "ustedes";
    return kPersonNames[static_cast<std::size_t>(person)];
}

std::string verbItemKey(const VerbItem& item) {
    return item.verb + kVerbItemSeparator + std::string(tenseName(item.tense));
}

std::optional<VerbItem> parseVerbItemKey(std::string_view key) {
    const auto separator = key.find(kVerbItemSeparator);
    if (separator == std::string_view::npos || separator == 0) return std::nullopt;
    const auto tense = tenseFromName(key.substr(separator + 1));
    if (!tense) return std::nullopt;
    return VerbItem{std::string(key.substr(0, separator)), *tense};
}

bool VerbForms::pronominal() const { return infinitive.size() > 2 && infinitive.ends_with("se"); }

std::string VerbForms::written(VerbTense tense, VerbPerson person) const {
    const std::string& bare = form(tense, person);
    // The imperative carries its pronoun attached ("levántate"); the finite forms take it before.
    if (bare.empty() || !pronominal() || tense == VerbTense::Imperativo) return bare;
    return std::string(kReflexivePronouns[static_cast<std::size_t>(person)]) + ' ' + bare;
}

}  // namespace lexivo
