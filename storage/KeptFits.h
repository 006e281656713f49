#pragma once
// Keeping the parameters the learner chose (a fit, or the defaults again) in the progress
// store, and what the settings row says of the choice in force.
//
//     if (auto kept = keepFitInStore(file, {now, 5214, fitted}, model); !kept) say(kept.error());
//     label.setText(keptFitDescription(latest));   // "Fitted on 2027-01-04 · 5,214 reviews"

#include <filesystem>
#include <optional>
#include <string>

#include "study/FsrsFit.h"
#include "study/MemoryModel.h"
#include "support/Expected.h"

namespace lexivo {

// Writes the choice to the store at `file` (made if there is none) and folds every word with
// `model` (whose weights are the choice's). Fails with the reason when it could not.
Expected<> keepFitInStore(const std::filesystem::path& file, const KeptFit& fit, const MemoryModel& model);

// "Default", or "Fitted on <local date> · <reviews> reviews".
std::string keptFitDescription(const std::optional<KeptFit>& fit);

// 5214 as "5,214".
std::string groupedNumber(long long n);

}  // namespace lexivo
