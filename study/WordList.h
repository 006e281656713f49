#pragma once
// A word list another flash-card or study-set program exported: one pair a line, the English
// word, a tab, then the Spanish, in UTF-8. A header line (its first field "English", "Front",
// "Term", "Word" or "Question"), blank lines and lines starting with '#' are skipped; further
// tab-separated fields (tags) are ignored. A line too long, without a tab, with an empty side,
// with control characters or not UTF-8 is named by its number and skipped; so is a pair whose
// English word is known already (`known`: a catalogue word or an earlier import) or came
// earlier in the list, counted apart.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

struct WordListPair {
    std::string english;
    std::string spanish;
};

struct WordListRead {
    std::vector<WordListPair> pairs;
    std::vector<std::string> badLines;  // "line 12: no tab between the two words"
    int duplicates = 0;
};

inline constexpr std::size_t kMaxWordListLine = 512;

WordListRead readWordList(std::string_view text, const std::function<bool(std::string_view)>& known);

// Whether `text` is UTF-8 with no control character: a word that may be kept and shown.
bool isPlainWordText(std::string_view text);

}  // namespace lexivo
