#include "study/CatalogueWords.h"

#include <algorithm>
#include <unordered_map>

#include "vocabulary/WordCatalogue.h"

namespace lexivo {

std::vector<std::string> catalogueEnglishWords() {
    std::vector<std::string> words;
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
        for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i)
            words.emplace_back(WordCatalogue::englishWord(g, i));
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::string_view spanishFor(std::string_view english) {
    static const auto table = [] {
        std::unordered_map<std::string_view, std::string_view> map;
        for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
            for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i)
                map.emplace(WordCatalogue::englishWord(g, i), WordCatalogue::spanishWord(g, i));
        return map;
    }();
    const auto found = table.find(english);
    return found == table.end() ? std::string_view() : found->second;
}

}  // namespace lexivo
