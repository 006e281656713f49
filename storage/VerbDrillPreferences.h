#pragma once
// The conjugation drill's preferences: new verb forms a day (0 turns the drill off), the
// tenses drilled, and whether vosotros is asked. Read on every use, written at once by the
// setters, as the other study preferences are. Without a vosotros preference of its own the
// drill asks vosotros with the Spain voice and not with the Latin American one (es-419), where
// ustedes serves for both.
//
//     const VerbDrill::Settings drill = VerbDrillPreferences::read(NSUserDefaults::standardUserDefaults());

#include <vector>

#include "storage/StudyPreferences.h"
#include "study/VerbDrill.h"

namespace lexivo {

class NSUserDefaults;

struct VerbDrillPreferences {
    static constexpr const char* kNewFormsPerDayKey = "newVerbFormsPerDay";
    // The tenses' names (drillTenseName), separated by commas, in the order drilled.
    static constexpr const char* kTensesKey = "verbTenses";
    static constexpr const char* kVosotrosKey = "vosotros";
    static constexpr StudyPreferences::Range kNewFormsPerDay = {0, 100, VerbDrill::kDefaultNewFormsPerDay};

    static VerbDrill::Settings read(NSUserDefaults& defaults);
    static void setNewFormsPerDay(NSUserDefaults& defaults, int value);
    // Turns one tense on (at the end of the order) or off.
    static void setTenseDrilled(NSUserDefaults& defaults, DrillTense tense, bool drilled);
    static void setVosotros(NSUserDefaults& defaults, bool vosotros);

    static std::string tensesText(const std::vector<DrillTense>& tenses);
    // The tenses a stored text names, in its order, each once; unknown names are left out.
    static std::vector<DrillTense> tensesFromText(std::string_view text);
};

}  // namespace lexivo
