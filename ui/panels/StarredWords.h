#pragma once
// The learner's starred words as the panels reach them: read from, and kept at once in, the
// progress store through the installed recorder's own connection. Without a recorder (views
// tested alone) or a store that cannot be opened, nothing is starred and no star is kept.

#include <set>
#include <string>
#include <string_view>

namespace lexivo {

using StarredSet = std::set<std::string, std::less<>>;

StarredSet readStarredWords();
// Stars or unstars a word; false when the mark could not be kept (the reason is logged).
bool keepStar(std::string_view english, bool starred);

}  // namespace lexivo
