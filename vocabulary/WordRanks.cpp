/*
 * Gives ranks by position and by English text, and the words in rank order. rank reads the
 * compiled-in table directly; rankOf and englishByRank each walk the catalogue through it on their
 * first call and keep what they built for the rest of the process.
 */
#include "vocabulary/WordRanks.h"

#include <unordered_map>

#include "vocabulary/RankTables.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo {

int WordRanks::rank(std::size_t group, std::size_t index) { return catalogue_tables::ranks[group][index]; }

std::optional<int> WordRanks::rankOf(std::string_view english) {
    static const auto table = [] {
        // The keys are views of the catalogue's constant texts, not copies. Should a text occur
        // twice, emplace keeps the rank of its first place.
        std::unordered_map<std::string_view, int> map;
        for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
            for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i)
                map.emplace(WordCatalogue::englishWord(g, i), rank(g, i));
        return map;
    }();
    const auto found = table.find(english);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

const std::vector<std::string>& WordRanks::englishByRank() {
    static const auto words = [] {
        std::size_t total = 0;
        for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g) total += WordCatalogue::groupSize(g);
        // Sized in full beforehand because words arrive in catalogue order, not rank order: a word
        // of rank 186 goes straight to index 185.
        std::vector<std::string> byRank(total);
        // The generator checked that the ranks are 1 to the catalogue's size, each once.
        for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
            for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i)
                byRank[static_cast<std::size_t>(rank(g, i)) - 1] = WordCatalogue::englishWord(g, i);
        return byRank;
    }();
    return words;
}

}  // namespace lexivo
