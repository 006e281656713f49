/*
 * Turns tab-separated text into two parallel lists per group, in which the same index holds an
 * English text and its Spanish partner. The parser feeds a reader object line by line, and the
 * reader remembers the line number for messages and the current group for checking the order.
 * After the last line a final step looks for groups that never came. The first problem throws, so
 * a caller never receives a partial list.
 */
#include "tools/catalogue/WordListReader.h"

#include <fstream>
#include <sstream>

#include "vocabulary/UnicodeText.h"

namespace lexivo::tools {
namespace {

// Gives one part more than there are separators, empty ones included: "a<TAB><TAB>b" yields "a",
// "" and "b", and an empty text yields one empty part. The parts are views into the given text,
// which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Two hexadecimal digits, high half first: 0x0D gives "0D".
std::string hexByte(unsigned char byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15]};
}

}  // namespace

WordList WordListReader::parse(std::string_view content, const std::string& fileName) {
    WordListReader reader(fileName);
    std::vector<std::string_view> lines = split(content, '\n');
    // Only one empty part is dropped, so a further blank line at the end still reaches parseLine
    // and is refused. Empty content leaves no lines at all and is reported by finish.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the final newline
    for (std::string_view line : lines) {
        // Counted before parsing, so that a failure names the line at hand, starting from 1.
        ++reader.lineNumber_;
        reader.parseLine(line);
    }
    reader.finish();
    // A member is not moved out on return by itself; without the explicit move the whole list
    // would be copied.
    return std::move(reader.list_);
}

WordList WordListReader::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw WordListError(path + ": error: cannot open the word list");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw WordListError(path + ": error: cannot read the word list");
    return parse(content.str(), path);
}

void WordListReader::fail(const std::string& problem) const {
    const std::string where = lineNumber_ == 0 ? "" : ":" + std::to_string(lineNumber_);
    throw WordListError(fileName_ + where + ": error: " + problem);
}

void WordListReader::parseLine(std::string_view line) {
    if (line.empty()) fail("empty line (every line holds one pair: letter, English, Spanish)");
    // Checked before the columns, since the mark would otherwise become part of the first letter
    // and be reported as an unknown group.
    if (lineNumber_ == 1 && line.starts_with("\xEF\xBB\xBF"))
        fail("the file starts with a byte order mark (save it as UTF-8 without one)");
    const std::vector<std::string_view> columns = split(line, '\t');
    if (columns.size() != 3)
        fail("wrong column count: expected 3 tab-separated columns (letter, English, Spanish), found " +
             std::to_string(columns.size()));

    const std::string_view letter = columns[0];
    const std::size_t group = letter.size() == 1 ? kGroupLetters.find(letter[0]) : std::string_view::npos;
    if (group == std::string_view::npos)
        fail("unknown group letter \"" + std::string(letter) + "\" (expected one of " + std::string(kGroupLetters) +
             ")");
    // Signed, because currentGroup_ is -1 until the first pair has been read.
    const int groupIndex = static_cast<int>(group);
    // A line may stay in its group or move on by one. After C (2), another C or a D (3) passes, B
    // (1) is out of order, and E (4) reports that D has no pairs. Starting from -1, the same rule
    // makes A the only letter the file can begin with.
    if (groupIndex < currentGroup_)
        fail(std::string("group out of order: letter ") + letter[0] + " after letter " + kGroupLetters[currentGroup_] +
             " (groups run A to Z, each in one block)");
    if (groupIndex > currentGroup_ + 1)
        fail(std::string("group ") + kGroupLetters[currentGroup_ + 1] + " has no pairs (letter " + letter[0] +
             " follows " +
             (currentGroup_ < 0 ? std::string("the start of the file") : std::string(1, kGroupLetters[currentGroup_])) +
             ")");
    currentGroup_ = groupIndex;

    // Both texts are checked before either is stored, which keeps the two lists equally long.
    checkText(columns[1], "English");
    checkText(columns[2], "Spanish");
    list_.english[group].emplace_back(columns[1]);
    list_.spanish[group].emplace_back(columns[2]);
}

void WordListReader::checkText(std::string_view text, const char* side) const {
    if (text.empty()) fail(std::string("empty ") + side + " text");
    for (const char c : text) {
        // Where char is signed, the bytes of "ñ" would be negative and pass for control
        // characters; as unsigned values they are 0x80 or more.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            fail(std::string("control character U+00") + hexByte(byte) + " in the " + side + " text" +
                 (byte == '\r' ? " (the file must use LF line ends)" : ""));
    }
    // The normal form is tested on the decoded text, so malformed UTF-8 has to be refused first.
    const auto decoded = UnicodeText::fromUtf8(text);
    if (!decoded) fail(std::string(side) + " text is not well-formed UTF-8");
    if (!UnicodeText::isNfc(*decoded))
        fail(std::string(side) + " text \"" + std::string(text) + "\" is not in NFC (use precomposed letters)");
}

// Catches what no single line can show: an empty file or groups missing at the end. lineNumber_
// still holds the last line, which the message then names.
void WordListReader::finish() {
    if (currentGroup_ < 0) fail("the word list holds no pairs");
    if (currentGroup_ + 1 < static_cast<int>(kGroupCount)) {
        std::string missing;
        // Lists each missing letter: a file that ends with W (22) gives "Y, Z", as X is no group.
        for (std::size_t g = currentGroup_ + 1; g < kGroupCount; ++g)
            missing += (missing.empty() ? "" : ", ") + std::string(1, kGroupLetters[g]);
        fail("the file ends before groups " + missing + " (every group needs at least one pair)");
    }
}

}  // namespace lexivo::tools
