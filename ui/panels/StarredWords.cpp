/*
 * Thin calls through to the recorder that accept a null one as well.
 */
#include "ui/panels/StarredWords.h"

#include "storage/ProgressRecorder.h"

namespace lexivo {

StarredSet readStarredWords(const ProgressRecorder* recorder) {
    return recorder ? recorder->starredWords() : StarredSet{};
}

// True means the star was handed over, not that it has been stored.
bool keepStar(ProgressRecorder* recorder, std::string_view english, bool starred) {
    if (!recorder) return false;
    recorder->setStarred(std::string(english), starred);
    return true;
}

}  // namespace lexivo
