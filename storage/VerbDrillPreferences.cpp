/*
 * Turns the drill's stored preferences into settings and writes changes back. A missing or
 * malformed count falls back to the default, and counts are brought into range both when read and
 * when written. The tenses are kept as one comma-separated text, so changing one of them means
 * reading the list, altering it and writing it whole.
 */
#include "storage/VerbDrillPreferences.h"

#include <algorithm>
#include <charconv>

#include "storage/NSUserDefaults.h"

namespace lexivo {
namespace {

constexpr const char* kSpanishVoiceKey = "spanishVoice";  // the speech settings' key

// The text must be one whole number: "12" gives 12, while "12x", " 12" and an empty text give the
// fallback. A number out of range goes to the nearer end, so "500" gives 100 and "-5" gives 0.
int readNewForms(NSUserDefaults& defaults) {
    const auto text = defaults.stringForKey(VerbDrillPreferences::kNewFormsPerDayKey);
    const auto range = VerbDrillPreferences::kNewFormsPerDay;
    if (!text) return range.fallback;
    long long value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // A number too long for a long long leaves `value` at 0, so the sign in the text decides which
    // end is meant.
    if (error == std::errc::result_out_of_range) return text->starts_with('-') ? range.lowest : range.highest;
    if (error != std::errc() || stop != end) return range.fallback;
    return static_cast<int>(std::clamp<long long>(value, range.lowest, range.highest));
}

}  // namespace

VerbDrill::Settings VerbDrillPreferences::read(NSUserDefaults& defaults) {
    VerbDrill::Settings settings;
    settings.newFormsPerDay = readNewForms(defaults);
    if (const auto tenses = defaults.stringForKey(kTensesKey)) settings.tenses = tensesFromText(*tenses);
    // Asking for the text first tells a stored false from no preference at all. With no voice
    // stored either, the comparison below is unequal and vosotros is asked.
    if (defaults.stringForKey(kVosotrosKey)) settings.vosotros = defaults.boolForKey(kVosotrosKey);
    else settings.vosotros = defaults.stringForKey(kSpanishVoiceKey) != "es-419";
    return settings;
}

void VerbDrillPreferences::setNewFormsPerDay(NSUserDefaults& defaults, int value) {
    defaults.setIntegerForKey(std::clamp(value, kNewFormsPerDay.lowest, kNewFormsPerDay.highest), kNewFormsPerDayKey);
}

void VerbDrillPreferences::setTenseDrilled(NSUserDefaults& defaults, DrillTense tense, bool drilled) {
    // Going through read() makes the first change apply to the default tenses, not to an empty
    // list.
    std::vector<DrillTense> tenses = read(defaults).tenses;
    // Erased even when it is being turned on, so that it is listed once; a tense already on moves
    // to the end.
    std::erase(tenses, tense);
    if (drilled) tenses.push_back(tense);
    defaults.setStringForKey(tensesText(tenses), kTensesKey);
}

void VerbDrillPreferences::setVosotros(NSUserDefaults& defaults, bool vosotros) {
    defaults.setBoolForKey(vosotros, kVosotrosKey);
}

std::string VerbDrillPreferences::tensesText(const std::vector<DrillTense>& tenses) {
    std::string text;
    for (const DrillTense tense : tenses) {
        if (!text.empty()) text += ',';
        text += drillTenseName(tense);
    }
    return text;
}

std::vector<DrillTense> VerbDrillPreferences::tensesFromText(std::string_view text) {
    std::vector<DrillTense> tenses;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const auto tense = drillTenseFromName(text.substr(0, comma));
        if (tense && std::find(tenses.begin(), tenses.end(), *tense) == tenses.end()) tenses.push_back(*tense);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return tenses;
}

}  // namespace lexivo
