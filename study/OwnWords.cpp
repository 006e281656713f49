/*
 * Keeps the added words in one registry under a mutex, with an index by English text whose keys
 * and pointers lead into the stored words; nothing here removes or alters a stored word, which the
 * index relies on. Lookups return views, while ownWords() copies the list so that withOwnWords()
 * can work without the lock.
 */
#include "study/OwnWords.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "study/CatalogueWords.h"

namespace lexivo {
namespace {

struct Registry {
    std::mutex mutex;
    std::deque<OwnWord> words;  // a deque: adding never moves the words views point into
    std::map<std::string_view, const OwnWord*, std::less<>> byEnglish;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void addOwnWords(const std::vector<OwnWord>& words) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& word : words) {
        // Words added earlier in this same call count too, so the first of two entries with the
        // same English stays.
        if (r.byEnglish.contains(word.english) || inCatalogue(word.english)) continue;
        r.words.push_back(word);
        // The key must view the stored copy, as the caller's `word` may be gone after the call.
        r.byEnglish.emplace(r.words.back().english, &r.words.back());
    }
}

std::string_view ownSpanishFor(std::string_view english) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.byEnglish.find(english);
    return found == r.byEnglish.end() ? std::string_view() : std::string_view(found->second->spanish);
}

std::vector<OwnWord> ownWords() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return {r.words.begin(), r.words.end()};
}

// With order {a, b} and own words x (marked first), y and b, the result is x, a, b, y; with
// allFirst it is x, y, a, b.
std::vector<std::string> withOwnWords(std::vector<std::string> order, bool allFirst) {
    const auto own = ownWords();
    if (own.empty()) return order;
    const std::set<std::string_view> listed(order.begin(), order.end());
    std::vector<std::string> result;
    for (const auto& word : own)
        if ((word.first || allFirst) && !listed.contains(word.english)) result.push_back(word.english);
    result.insert(result.end(), order.begin(), order.end());
    for (const auto& word : own)
        if (!(word.first || allFirst) && !listed.contains(word.english)) result.push_back(word.english);
    return result;
}

}  // namespace lexivo
