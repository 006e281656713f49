#pragma once
// How often the catalogue's English words are used: each word's rank among the catalogue's
// words in spoken English, 1 for the most used to the catalogue's size, no two alike. Words
// the frequency list lacks rank after all the others, in catalogue order.
//
//     WordRanks::rankOf("house");      // 186
//     WordRanks::englishByRank()[0];   // "you"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

class WordRanks {
public:
    WordRanks() = delete;

    static int rank(std::size_t group, std::size_t index);
    // Nothing for a word that is not the catalogue's (the English word as the catalogue has it).
    static std::optional<int> rankOf(std::string_view english);
    // Every English word of the catalogue, the most used first.
    static const std::vector<std::string>& englishByRank();
};

}  // namespace lexivo
