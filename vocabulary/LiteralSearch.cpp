/*
 * Answers a query by walking one catalogue side against it, and the other side only if the first
 * gave no match. The query is decoded, lowered and counted once in search, while scan decodes,
 * lowers and cuts each word again. The observer's callbacks run inside the scan, so they see the
 * prefixes and matches in catalogue order.
 */
#include "vocabulary/LiteralSearch.h"

#include <optional>

#include "vocabulary/UnicodeText.h"

namespace lexivo {
namespace {

// typed is a view of the caller's text, so a Query must not outlive the search call that built it.
struct Query {
    std::string_view typed;
    icu::UnicodeString lowered;
    std::size_t characters;
};

// One pass over one side of the catalogue; records a match per matching group.
void scan(const Query& query, SearchLanguage language, const WordGroups& words, const WordGroups& translations,
          const LiteralSearch::Observer& observer, SearchResult& result) {
    for (std::size_t g = 0; g < words.size(); ++g) {
        for (std::size_t i = 0; i < words[g].size(); ++i) {
            const std::optional<icu::UnicodeString> word = UnicodeText::fromUtf8(words[g][i]);
            if (!word) continue;
            const std::optional<icu::UnicodeString> prefix =
                UnicodeText::firstCharacters(UnicodeText::lowered(*word), query.characters);
            if (!prefix) continue;  // the lowered word is shorter than the query
            if (observer.compared) observer.compared(UnicodeText::toUtf8(*prefix));
            if (!UnicodeText::canonicallyEqual(*prefix, query.lowered)) continue;
            // The prefix test alone would accept longer words: for the query "cat", "cats" is cut
            // to "cat" and compares equal, but its 4 characters against 3 reject it here.
            if (UnicodeText::characterCount(*word) != query.characters) continue;

            SearchMatch match{language, g, i, UnicodeText::toUtf8(*prefix)};
            if (observer.matched) observer.matched(match);
            result.effect = SearchEffect::ShowMatch;
            result.firstLabel = std::string(query.typed);
            // Nothing checks this index: translations must have an entry for each (g, i) of words.
            result.secondLabel = std::string(translations[g][i]);
            result.matches.push_back(std::move(match));
            break;  // the rest of this group is skipped
        }
    }
}

}  // namespace

LiteralSearch::LiteralSearch(const WordGroups& english, const WordGroups& spanish)
    : english_(english), spanish_(spanish) {}

SearchResult LiteralSearch::search(std::string_view query, const Observer& observer) const {
    SearchResult result;
    if (query.empty()) {
        result.effect = SearchEffect::ClearAll;
        return result;
    }
    const std::optional<icu::UnicodeString> typed = UnicodeText::fromUtf8(query);
    // Ill-formed text leaves the default effect, KeepLabels, so the labels are not cleared as they
    // are for an empty query.
    if (!typed) return result;
    const Query q{query, UnicodeText::lowered(*typed), UnicodeText::characterCount(*typed)};

    scan(q, SearchLanguage::English, english_, spanish_, observer, result);
    if (result.matches.empty()) scan(q, SearchLanguage::Spanish, spanish_, english_, observer, result);
    return result;
}

}  // namespace lexivo
