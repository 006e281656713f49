/*
 * Answers word lookups from two hash indexes over the catalogue, one for each language, both built
 * on first use by the same walk. The indexes hold views, so the catalogue's text must stay in
 * place as long as they are used. English lookups fall back on the learner's own words; Spanish
 * ones do not.
 */
#include "study/CatalogueWords.h"

#include <algorithm>
#include <unordered_map>

#include "study/OwnWords.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo {
namespace {

using WordIndex = std::unordered_map<std::string_view, std::vector<std::string_view>>;

// Every pair, keyed by one side, the other sides in catalogue order.
WordIndex indexBy(bool english) {
    WordIndex index;
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
        for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i) {
            const std::string_view en = WordCatalogue::englishWord(g, i), es = WordCatalogue::spanishWord(g, i);
            index[english ? en : es].push_back(english ? es : en);
        }
    return index;
}

// Returns a copy, which spanishWordsFor may extend without touching the shared index.
std::vector<std::string_view> lookUp(const WordIndex& index, std::string_view key) {
    const auto found = index.find(key);
    return found == index.end() ? std::vector<std::string_view>() : found->second;
}

const WordIndex& byEnglish() {
    static const WordIndex index = indexBy(true);
    return index;
}

const WordIndex& bySpanish() {
    static const WordIndex index = indexBy(false);
    return index;
}

}  // namespace

std::vector<std::string> catalogueEnglishWords() {
    std::vector<std::string> words;
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
        for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i)
            words.emplace_back(WordCatalogue::englishWord(g, i));
    std::sort(words.begin(), words.end());
    // unique drops only neighbouring duplicates, hence the sort before it.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

bool inCatalogue(std::string_view english) { return byEnglish().contains(english); }

std::string_view spanishFor(std::string_view english) {
    const auto found = byEnglish().find(english);
    // A key exists only once a word has been pushed under it, so front() has an element; the first
    // pair in catalogue order wins.
    return found == byEnglish().end() ? ownSpanishFor(english) : found->second.front();
}

std::vector<std::string_view> spanishWordsFor(std::string_view english) {
    auto words = lookUp(byEnglish(), english);
    if (words.empty())
        if (const auto own = ownSpanishFor(english); !own.empty()) words.push_back(own);
    return words;
}

std::vector<std::string_view> englishWordsFor(std::string_view spanish) { return lookUp(bySpanish(), spanish); }

}  // namespace lexivo
