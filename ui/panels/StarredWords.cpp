#include "ui/panels/StarredWords.h"

#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "support/Diagnostics.h"

namespace lexivo {

StarredSet readStarredWords() {
    auto* recorder = ProgressRecorder::current();
    if (!recorder) return {};
    auto store = recorder->openForReading();
    if (!store) return {};
    try {
        const auto words = store->starredWords();
        return {words.begin(), words.end()};
    } catch (const std::exception& e) {
        diag::systemLog(std::string("Could not read the starred words: ") + e.what());
        return {};
    }
}

bool keepStar(std::string_view english, bool starred) {
    auto* recorder = ProgressRecorder::current();
    if (!recorder) return false;
    auto store = recorder->openForReading();
    if (!store) return false;
    // Dated by the program's clock, as the grades are: a mark's time decides between machines.
    const Expected<> kept = store->setStarred(english, starred, recorder->now());
    if (kept) return true;
    diag::systemLog("Could not keep the star of " + std::string(english) + ": " + kept.error().message);
    return false;
}

}  // namespace lexivo
