#pragma once
// A word list another flash-card or study-set program exported: one pair a line, the English
// word, a tab, then the Spanish, in UTF-8. A header line (its first field "English", "Front",
// "Term", "Word" or "Question"), blank lines and lines starting with '#' are skipped; further
// tab-separated fields (tags) are ignored. A line too long, without a tab, with an empty side,
// with control characters or not UTF-8 is named by its number and skipped; so is a pair whose
// English word is known already (`known`: a catalogue word or an earlier import) or came
// earlier in the list, counted apart. A byte-order mark at the start is skipped, and a cell
// written spreadsheet-safe (see spreadsheetSafeCell) is read back as it was.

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

// A cell a spreadsheet would run as a formula (it starts with =, +, - or @) with an apostrophe
// before it, the spreadsheets' own mark of text; any other cell as it is.
std::string spreadsheetSafeCell(std::string_view cell);
// The cell as it was before spreadsheetSafeCell.
std::string_view cellFromSpreadsheet(std::string_view cell);

// Whether `text` is UTF-8 with no control character: a word that may be kept and shown.
bool isPlainWordText(std::string_view text);

}  // namespace lexivo
