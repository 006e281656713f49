/*
 * Splits both texts into user-perceived characters, fills a table with the fewest edits between
 * every pair of tails, then walks that table from the starts of the texts to their ends, so the
 * pieces come out in reading order. Letters are compared in folded form but carried as written,
 * and neighbouring steps of one kind end up in one piece.
 */
#include "study/LetterDiff.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "vocabulary/UnicodeText.h"

namespace lexivo {
namespace {

struct Letter {
    std::string text;    // as written
    std::string folded;  // NFC, lower case: what is compared
};

// Throws on text that is not valid UTF-8 and when ICU gives no break iterator. Empty text gives no
// letters, since next() is DONE at once.
std::vector<Letter> letters(std::string_view utf8) {
    const auto text = UnicodeText::fromUtf8(utf8);
    if (!text) throw std::invalid_argument("LetterDiff: text is not valid UTF-8");
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) throw UnicodeText::Failure("ICU character break iterator failed");
    breaks->setText(*text);
    std::vector<Letter> out;
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next()) {
        const icu::UnicodeString letter(*text, start, end - start);
        out.push_back(
            {UnicodeText::toUtf8(letter), UnicodeText::toUtf8(UnicodeText::nfc(UnicodeText::lowered(letter)))});
    }
    return out;
}

// Appends one letter's step, joining it to the last piece when that is of the same kind.
void append(std::vector<LetterDiff::Piece>& pieces, LetterDiff::Kind kind, const std::string& typed,
            const std::string& answer) {
    if (pieces.empty() || pieces.back().kind != kind) pieces.push_back({kind, {}, {}});
    pieces.back().typed += typed;
    pieces.back().answer += answer;
}

}  // namespace

std::vector<LetterDiff::Piece> LetterDiff::between(std::string_view typed, std::string_view answer) {
    const std::vector<Letter> a = letters(typed);
    const std::vector<Letter> b = letters(answer);
    const std::size_t n = a.size(), m = b.size();
    // cost[i][j]: the fewest edits turning a[i..] into b[j..] (edit distance, from the ends, so
    // that the path is read forwards).
    std::vector<std::vector<std::size_t>> cost(n + 1, std::vector<std::size_t>(m + 1, 0));
    // An inner cell reads the row below and the column to the right, so both indices must run
    // downwards.
    for (std::size_t i = n + 1; i-- > 0;)
        for (std::size_t j = m + 1; j-- > 0;) {
            // One text is used up: what is left of the other is all insertions or all deletions.
            if (i == n || j == m) {
                cost[i][j] = (n - i) + (m - j);
                continue;
            }
            const std::size_t change = cost[i + 1][j + 1] + (a[i].folded == b[j].folded ? 0 : 1);
            cost[i][j] = std::min({change, cost[i + 1][j] + 1, cost[i][j + 1] + 1});
        }
    std::vector<Piece> pieces;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        // Changing a letter wins a tie: "ab" against "ba" costs 2 either way and gives one Wrong
        // piece, not Extra, Same, Missing.
        if (i < n && j < m && cost[i][j] == cost[i + 1][j + 1] + (a[i].folded == b[j].folded ? 0 : 1)) {
            append(pieces, a[i].folded == b[j].folded ? Kind::Same : Kind::Wrong, a[i].text, b[j].text);
            ++i, ++j;
        } else if (i < n && cost[i][j] == cost[i + 1][j] + 1) {
            append(pieces, Kind::Extra, a[i].text, {});
            ++i;
        } else {
            // b[j] exists here: once the answer is used up, the Extra branch takes each typed
            // letter left.
            append(pieces, Kind::Missing, {}, b[j].text);
            ++j;
        }
    }
    return pieces;
}

}  // namespace lexivo
