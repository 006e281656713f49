/*
 * Answers whole-word queries by hash lookup instead of scanning. Each language side is indexed
 * once, from the normalised lowered prefix of a word to its entries. A query is lowered and
 * normalised the same way, looked up in English and then, without a match there, in Spanish, and
 * the entries found are narrowed by character count. The free function at the end picks between
 * this index and the plain scan and writes the console lines.
 */
#include "vocabulary/WordSearch.h"

#include <optional>
#include <stdexcept>

#include "support/Diagnostics.h"
#include "vocabulary/LiteralSearch.h"
#include "vocabulary/UnicodeText.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo {
namespace {

// The view borrows the string's buffer, so it is valid only while the text lives unchanged. The
// length is passed because the buffer need not end in a NUL.
std::u16string_view view(const icu::UnicodeString& text) {
    return {text.getBuffer(), static_cast<std::size_t>(text.length())};
}

}  // namespace

WordSearch::WordSearch(const WordGroups& english, const WordGroups& spanish)
    : english_(build(english, spanish)), spanish_(build(spanish, english)) {}

// Both sides must be parallel: translations is read at the same (g, i) without a bounds check.
// Swapping the arguments, as the constructor does, gives the index for the other direction.
WordSearch::Index WordSearch::build(const WordGroups& words, const WordGroups& translations) {
    Index index;
    for (std::size_t g = 0; g < words.size(); ++g) {
        for (std::size_t i = 0; i < words[g].size(); ++i) {
            const std::optional<icu::UnicodeString> word = UnicodeText::fromUtf8(words[g][i]);
            if (!word) continue;  // never equal to a well-formed query
            // Counted before lowering, since a query is also counted as typed; the two numbers
            // must be measured alike to compare.
            const std::size_t characters = UnicodeText::characterCount(*word);
            const std::optional<icu::UnicodeString> prefix =
                UnicodeText::firstCharacters(UnicodeText::lowered(*word), characters);
            if (!prefix) continue;  // lowering shortened it: no query can accept it
            const icu::UnicodeString key = UnicodeText::nfc(*prefix);
            // Catalogue order within each key's list keeps the tie-breaks of the plain scan.
            index[std::u16string(view(key))].push_back(
                Entry{static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(i),
                      static_cast<std::uint32_t>(characters), UnicodeText::toUtf8(*prefix), translations[g][i]});
        }
    }
    return index;
}

const WordSearch& WordSearch::catalogue() {
    static const WordSearch search(WordCatalogue::englishGroups(), WordCatalogue::spanishGroups());
    return search;
}

// Relies on entries being in catalogue order, so that comparing with the last accepted group is
// enough. With fitting entries at (2,0), (2,4) and (5,1), it records (2,0) and (5,1) and shows the
// translation of (5,1). An entry of another length does not use up its group. When it returns
// false, the result is untouched and can go on to the next language.
bool WordSearch::collect(const std::vector<Entry>& entries, std::size_t characters, SearchLanguage language,
                         SearchResult& result) {
    const Entry* last = nullptr;
    for (const Entry& entry : entries) {
        if (entry.characters != characters) continue;
        if (last != nullptr && last->group == entry.group) continue;  // first of its group only
        result.matches.push_back(SearchMatch{language, entry.group, entry.index, entry.prefix});
        last = &entry;
    }
    if (last == nullptr) return false;
    result.effect = SearchEffect::ShowMatch;
    result.secondLabel = std::string(last->translation);
    return true;
}

SearchResult WordSearch::searchIn(std::string_view query) const {
    SearchResult result;
    if (query.empty()) {
        result.effect = SearchEffect::ClearAll;
        return result;
    }
    const std::optional<icu::UnicodeString> typed = UnicodeText::fromUtf8(query);
    if (!typed) return result;
    const icu::UnicodeString key = UnicodeText::nfc(UnicodeText::lowered(*typed));
    // Counting characters costs more than the lookup, so only count for a candidate.
    std::optional<std::size_t> characters;
    for (const auto& [index, language] :
         {std::pair{&english_, SearchLanguage::English}, std::pair{&spanish_, SearchLanguage::Spanish}}) {
        // The transparent hash and equality let the view be looked up without building a
        // std::u16string.
        const auto found = index->find(view(key));
        if (found == index->end()) continue;
        if (!characters) characters = UnicodeText::characterCount(*typed);
        if (collect(found->second, *characters, language, result)) {
            result.firstLabel = std::string(query);
            return result;
        }
    }
    // The effect is still the default KeepLabels here.
    return result;
}

Expected<SearchResult> WordSearch::search(std::string_view query) const {
    try {
        return searchIn(query);
    } catch (const std::runtime_error& icu) {  // UnicodeText's: ICU could not fold the query
        return failure(icu.what());
    }
}

Expected<SearchResult> searchCatalogue(std::string_view query) {
    const auto matchLine = [query](const SearchMatch& match) {
        diag::console("match " + match.prefix + "   " + std::string(query));
    };
    if (diag::tracing()) {
        // The plain scan, so that the trace shows every compared prefix in scan order.
        const LiteralSearch literal(WordCatalogue::englishGroups(), WordCatalogue::spanishGroups());
        try {
            return literal.search(
                query, {.compared = [](std::string_view prefix) { diag::trace(prefix); }, .matched = matchLine});
        } catch (const std::runtime_error& icu) {
            return failure(icu.what());
        }
    }
    Expected<SearchResult> result = WordSearch::catalogue().search(query);
    // The index search writes nothing itself, so its matches are printed here, in scan order.
    if (result)
        for (const SearchMatch& match : result->matches) matchLine(match);
    return result;
}

}  // namespace lexivo
