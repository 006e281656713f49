/*
 * Turns the text of an exported word list into pairs, and guards cells that a spreadsheet would
 * take for formulas. readWordList cuts the text into lines and takes the first two tab-separated
 * cells of each, trimming a cell before removing its guard. A pair must then pass the text check,
 * the empty check and the duplicate check, in that order. The cells are views into the caller's
 * text until an accepted pair is copied into the result.
 */
#include "study/WordList.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace lexivo {
namespace {

bool isHeader(std::string_view first) {
    std::string lower(first);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values that
    // bytes above 0x7F have where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "english" || lower == "front" || lower == "term" || lower == "word" || lower == "question";
}

// Tabs stay, so "dog" and a tab with nothing after it is reported as an empty side, not as a
// missing tab.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool startsAsFormula(std::string_view cell) {
    return !cell.empty() && (cell.front() == '=' || cell.front() == '+' || cell.front() == '-' || cell.front() == '@');
}

}  // namespace

std::string spreadsheetSafeCell(std::string_view cell) {
    std::string safe;
    if (startsAsFormula(cell)) safe = "'";
    return safe.append(cell);
}

std::string_view cellFromSpreadsheet(std::string_view cell) {
    // The apostrophe goes only when a formula character follows: "'-ito" becomes "-ito", while
    // "'tis" stays whole.
    if (cell.size() > 1 && cell.front() == '\'' && startsAsFormula(cell.substr(1))) cell.remove_prefix(1);
    return cell;
}

bool isPlainWordText(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        // U8_NEXT moves i past the character and sets c negative for ill-formed UTF-8.
        U8_NEXT(bytes, i, length, c);
        // Besides control characters this refuses line and paragraph separators and the invisible
        // marks that change text direction.
        if (c < 0 || c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029 ||
            (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f)
            return false;
    }
    return true;
}

WordListRead readWordList(std::string_view text, const std::function<bool(std::string_view)>& known) {
    WordListRead read;
    std::set<std::string, std::less<>> seen;
    bool headerPossible = true;
    int number = 0;
    // A byte-order mark (spreadsheets and Windows editors write one) is no part of the first word.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // npos + 1 would wrap to 0, and a last line without a newline would be read forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.starts_with('#')) continue;
        auto bad = [&](const std::string& why) {
            read.badLines.push_back("line " + std::to_string(number) + ": " + why);
        };
        if (raw.size() > kMaxWordListLine) {
            bad("longer than " + std::to_string(kMaxWordListLine) + " bytes");
            headerPossible = false;
            continue;
        }
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) {
            bad("no tab between the English and the Spanish");
            headerPossible = false;
            continue;
        }
        const std::string_view english = cellFromSpreadsheet(trimmed(line.substr(0, tab)));
        const std::string_view spanish =
            cellFromSpreadsheet(trimmed(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1)));
        if (headerPossible && isHeader(english)) {
            headerPossible = false;
            continue;
        }
        headerPossible = false;
        if (!isPlainWordText(english) || !isPlainWordText(spanish)) {
            bad("not UTF-8 text, or control characters");
            continue;
        }
        if (english.empty() || spanish.empty()) {
            bad("an empty side");
            continue;
        }
        if (known(english) || seen.contains(english)) {
            ++read.duplicates;
            continue;
        }
        // Only accepted pairs are remembered, so a rejected line does not make a later good one a
        // duplicate.
        seen.emplace(english);
        read.pairs.push_back({std::string(english), std::string(spanish)});
    }
    return read;
}

}  // namespace lexivo
