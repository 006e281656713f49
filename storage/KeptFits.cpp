/*
 * Stores a choice of parameters and then refolds the words under it, and builds the text that
 * describes such a choice.
 */
#include "storage/KeptFits.h"

#include <ctime>

#include "storage/ProgressStore.h"

namespace lexivo {

Expected<> keepFitInStore(const std::filesystem::path& file, const KeptFit& fit, const MemoryModel& model) {
    auto store = ProgressStore::open(file, {.model = model, .keptFitWeights = false});
    if (!store) return tl::unexpected(store.error());
    // Kept before folding, so a choice that could not be kept returns here and no word is
    // refolded.
    if (auto kept = (*store)->keepFit(fit); !kept) return kept;
    if (auto folded = (*store)->useMemoryModel(model); !folded) return tl::unexpected(folded.error());
    return {};
}

std::string groupedNumber(long long n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string grouped;
    // The sign stays out of the digit count; counted in, -123 would come out as "-,123".
    if (n < 0) grouped.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 5214 gets one at i = 1, with
        // three left. The i > 0 test stops 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

std::string keptFitDescription(const std::optional<KeptFit>& fit) {
    if (!fit || fit->isDefault()) return "Default";
    const auto seconds = static_cast<std::time_t>(unixSeconds(fit->time));
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::string text = "Fitted on ";
    text.append(date)
        .append(" · ")
        .append(groupedNumber(fit->reviews))
        .append(fit->reviews == 1 ? " review" : " reviews");
    return text;
}

}  // namespace lexivo
