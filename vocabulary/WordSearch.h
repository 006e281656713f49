#pragma once
// The whole-word search of the main screen's search field, answered from an index.
//
// A word w can only ever be accepted by a query of exactly as many characters as w itself, and
// then only when the query, lowered, is canonically equivalent to the first that-many
// characters of w lowered. So each word is filed once under the NFC form of that prefix, with
// its character count; a query is lowered, normalised and looked up, and the words filed
// there with the query's character count are exactly the words the plain scan (LiteralSearch)
// accepts. Keeping them in catalogue order gives the same tie-breaks: English before Spanish,
// one word per group (its first), the last matching group deciding the labels.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/Expected.h"
#include "vocabulary/SearchResult.h"
#include "vocabulary/WordGroups.h"

namespace lexivo {

class WordSearch {
public:
    // Builds the index. The groups are read here and their texts referenced afterwards: they
    // must outlive the search.
    WordSearch(const WordGroups& english, const WordGroups& spanish);

    // The index over the compiled-in catalogue, built on first use.
    static const WordSearch& catalogue();

    // Pure: no console lines. Queries that are not well-formed UTF-8 match nothing. Fails only
    // when ICU cannot fold the query (it ran out of memory), saying so.
    Expected<SearchResult> search(std::string_view query) const;

private:
    SearchResult searchIn(std::string_view query) const;
    struct Entry {
        std::uint32_t group;
        std::uint32_t index;
        std::uint32_t characters;  // of the word as stored
        std::string prefix;        // the word lowered and cut to `characters`, as compared
        std::string_view translation;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const { return std::hash<std::u16string_view>{}(key); }
    };
    using Index = std::unordered_map<std::u16string, std::vector<Entry>, KeyHash, std::equal_to<>>;

    static Index build(const WordGroups& words, const WordGroups& translations);
    static bool collect(const std::vector<Entry>& entries, std::size_t characters, SearchLanguage language,
                        SearchResult& result);

    Index english_;
    Index spanish_;
};

// The program's search over the compiled-in catalogue, as the main screen runs it on every
// edit of its search field. Writes "match " + prefix + "   " + query to the console for every
// match; with tracing on it runs the plain scan, which also traces every compared prefix.
// Fails as WordSearch::search does.
Expected<SearchResult> searchCatalogue(std::string_view query);

}  // namespace lexivo
