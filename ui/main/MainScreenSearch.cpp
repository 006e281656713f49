/*
 * Works out what an edit would make of the field's text, searches it and shows the outcome.
 * search() also remembers the Spanish word of the last match shown, which sayShownWord() speaks
 * later, so the labels and shownSpanishWord_ have to change together.
 */
#include "ui/main/MainScreenSearch.h"

#include <unicode/unistr.h>

#include <algorithm>

#include "support/Diagnostics.h"
#include "ui/panels/Pronunciation.h"
#include "vocabulary/WordCatalogue.h"
#include "vocabulary/WordSearch.h"

namespace lexivo {

// Ranges count UTF-16 units, so the splice is done on a UnicodeString: in "año" the range {2, 1}
// is the "o", though that is byte 3 of the UTF-8 text.
std::string MainScreenSearch::replacedText(std::string_view text, NSRange range, std::string_view replacement) {
    auto utf16 = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    const auto length = static_cast<std::size_t>(utf16.length());
    // Start and count are clamped to the text, so a range past the end appends: {5, 2} on "abc"
    // becomes start 3, count 0.
    const auto start = static_cast<int32_t>(std::min(range.location, length));
    const auto count = static_cast<int32_t>(std::min(range.length, length - static_cast<std::size_t>(start)));
    utf16.replace(
        start, count,
        icu::UnicodeString::fromUTF8(icu::StringPiece(replacement.data(), static_cast<int32_t>(replacement.size()))));
    std::string result;
    utf16.toUTF8String(result);
    return result;
}

void MainScreenSearch::search(std::string_view query, UITextField& field, UILabel& first, UILabel& second) {
    const Expected<SearchResult> found = searchCatalogue(query);
    if (!found) {
        // Text the search cannot handle (ICU ran out of room) matches nothing.
        diag::systemLog("Search failed: " + found.error().message);
        // The field, the labels and the remembered word stay as they were.
        return;
    }
    const SearchResult& result = *found;
    switch (result.effect) {
        case SearchEffect::ClearAll:
            field.setText("");
            first.setText("");
            second.setText("");
            shownSpanishWord_.clear();
            break;
        case SearchEffect::ShowMatch:
            first.setText(result.firstLabel);
            second.setText(result.secondLabel);
            // The labels show the last match; its pair's Spanish side, whichever side matched.
            if (!result.matches.empty())
                shownSpanishWord_ =
                    WordCatalogue::spanishWord(result.matches.back().group, result.matches.back().index);
            break;
        case SearchEffect::KeepLabels: break;
    }
}

void MainScreenSearch::sayShownWord() const {
    if (!shownSpanishWord_.empty()) speakSpanish(shownSpanishWord_);
}

}  // namespace lexivo
