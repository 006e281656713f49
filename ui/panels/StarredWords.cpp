#include "ui/panels/StarredWords.h"

#include "storage/ProgressRecorder.h"

namespace lexivo {

StarredSet readStarredWords() {
    const auto* recorder = ProgressRecorder::current();
    return recorder ? recorder->starredWords() : StarredSet{};
}

bool keepStar(std::string_view english, bool starred) {
    auto* recorder = ProgressRecorder::current();
    if (!recorder) return false;
    recorder->setStarred(std::string(english), starred);
    return true;
}

}  // namespace lexivo
