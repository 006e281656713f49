#pragma once
// The program's vocabulary: 25 letter groups of English words and, in parallel, their Spanish
// translations. Read-only. Each side is assembled from its compiled-in group tables on first
// use, once per process (safe when threads race to it), and independently of the other side.
//
// Indices are the caller's responsibility: g in [0, 25), i in [0, groupSize(g)).

#include <cstddef>
#include <string_view>

#include "vocabulary/WordGroups.h"

namespace lexivo {

class WordCatalogue {
public:
    WordCatalogue() = delete;

    static const WordGroups& englishGroups();
    static const WordGroups& spanishGroups();

    static std::size_t groupCount() { return kGroupCount; }
    static std::size_t groupSize(std::size_t group) { return englishGroups()[group].size(); }
    static std::string_view englishWord(std::size_t group, std::size_t index) { return englishGroups()[group][index]; }
    static std::string_view spanishWord(std::size_t group, std::size_t index) { return spanishGroups()[group][index]; }
};

}  // namespace lexivo
