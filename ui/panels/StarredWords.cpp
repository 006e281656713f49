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
    const auto words = store->readStarred();
    if (!words) {
        diag::systemLog("Could not read the starred words: " + words.error().message);
        return {};
    }
    return {words->begin(), words->end()};
}

bool keepStar(std::string_view english, bool starred) {
    auto* recorder = ProgressRecorder::current();
    if (!recorder) return false;
    auto store = recorder->openForReading();
    if (!store) return false;
    const Expected<> kept = store->setStarred(english, starred);
    if (kept) return true;
    diag::systemLog("Could not keep the star of " + std::string(english) + ": " + kept.error().message);
    return false;
}

}  // namespace lexivo
