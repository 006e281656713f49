#pragma once
// The learner's starred words as the panels reach them: the copy the progress store's owner
// keeps (ProgressRecorder::starredWords), and a star given to it to keep; neither touches the
// store on the screen's thread. Without a recorder (views tested alone) nothing is starred and
// no star is kept.

#include <set>
#include <string>
#include <string_view>

namespace lexivo {

class ProgressRecorder;

using StarredSet = std::set<std::string, std::less<>>;

StarredSet readStarredWords(const ProgressRecorder* recorder);
// Stars or unstars a word; false when there is no one to keep it. A star the store cannot take
// is said as progress not being saved, and kept for the next run with the answers.
bool keepStar(ProgressRecorder* recorder, std::string_view english, bool starred);

}  // namespace lexivo
