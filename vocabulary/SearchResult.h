#pragma once
// What one run of the word search decides for the main screen's search field and its two
// result labels. The search itself touches no view: the main screen applies this.

#include <cstddef>
#include <string>
#include <vector>

namespace lexivo {

enum class SearchEffect {
    ClearAll,    // empty query: empty the field and both labels
    ShowMatch,   // first label = the query as typed, second label = the translation
    KeepLabels,  // nothing matched: both labels keep what they showed
};

enum class SearchLanguage { English, Spanish };

// One accepted word: the search accepts at most one word per letter group.
struct SearchMatch {
    SearchLanguage language = SearchLanguage::English;
    std::size_t group = 0;
    std::size_t index = 0;
    std::string prefix;  // the compared text: the word lowered and cut to the query's length

    bool operator==(const SearchMatch&) const = default;
};

struct SearchResult {
    SearchEffect effect = SearchEffect::KeepLabels;
    std::string firstLabel;   // the query as typed (ShowMatch only)
    std::string secondLabel;  // the matched word's translation (ShowMatch only)
    // Every group's match in the pass that answered, in scan order. The labels are set once
    // per matching group, so the last one here is the one the labels show.
    std::vector<SearchMatch> matches;

    bool operator==(const SearchResult&) const = default;
};

}  // namespace lexivo
