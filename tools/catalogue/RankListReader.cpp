/*
 * Matches rank lines to catalogue words by elimination. Every English word is first filed with its
 * place in the list; each line then takes its word out of that map and marks its rank as used. A
 * second use of either is thus caught at its line, and whatever remains at the end has no rank.
 * Reading from disk only loads the text and passes it to the same parser, and problems in both are
 * thrown as WordListError.
 */
#include "tools/catalogue/RankListReader.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace lexivo::tools {
namespace {

// Where a word stands in the word list, so that its rank goes to the same place in the rank table.
struct Position {
    std::size_t group;
    std::size_t index;
};

[[noreturn]] void fail(const std::string& fileName, std::size_t line, const std::string& problem) {
    throw WordListError(fileName + (line == 0 ? "" : ":" + std::to_string(line)) + ": error: " + problem);
}

}  // namespace

RankTable RankListReader::parse(std::string_view content, const std::string& fileName, const WordList& words) {
    std::map<std::string, Position, std::less<>> unranked;
    std::size_t total = 0;
    RankTable ranks;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        ranks[g].assign(words.english[g].size(), 0);
        for (std::size_t i = 0; i < words.english[g].size(); ++i) unranked.emplace(words.english[g][i], Position{g, i});
        total += words.english[g].size();
    }
    // Indexed by the rank itself, which starts at 1; the extra element makes the highest rank a
    // valid index.
    std::vector<bool> rankTaken(total + 1, false);

    std::size_t lineNumber = 0;
    std::istringstream lines{std::string(content)};
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) fail(fileName, lineNumber, "expected \"English<TAB>rank\"");
        const std::string english = line.substr(0, tab);
        const std::size_t end = line.find('\t', tab + 1);
        // For "the<TAB>1<TAB>note" the tabs are at 3 and 5, so one character is taken from
        // position 4. Without a second tab the text runs to the end of the line.
        const std::string_view rankText =
            std::string_view(line).substr(tab + 1, end == std::string::npos ? end : end - tab - 1);
        unsigned rank = 0;
        const auto [stop, ec] = std::from_chars(rankText.data(), rankText.data() + rankText.size(), rank);
        // from_chars stops at the first character that is no digit, so "12a" parses as 12 and is
        // refused only by the check on where it stopped. The range check also protects the
        // rankTaken index below.
        if (ec != std::errc() || stop != rankText.data() + rankText.size() || rank < 1 || rank > total)
            fail(fileName, lineNumber,
                 "rank \"" + std::string(rankText) + "\" is not a whole number from 1 to " + std::to_string(total));
        const auto found = unranked.find(english);
        if (found == unranked.end())
            fail(fileName, lineNumber, "\"" + english + "\" is not a catalogue word, or is ranked twice");
        if (rankTaken[rank]) fail(fileName, lineNumber, "rank " + std::to_string(rank) + " is given twice");
        rankTaken[rank] = true;
        ranks[found->second.group][found->second.index] = static_cast<std::uint16_t>(rank);
        // Removing the word is what makes a second line for it fail the lookup.
        unranked.erase(found);
    }
    if (!unranked.empty())
        fail(fileName, 0,
             std::to_string(unranked.size()) + " catalogue words have no rank, among them \"" +
                 unranked.begin()->first + "\"");
    return ranks;
}

RankTable RankListReader::readFile(const std::string& path, const WordList& words) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw WordListError(path + ": error: cannot open the word ranks");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw WordListError(path + ": error: cannot read the word ranks");
    return parse(content.str(), path, words);
}

}  // namespace lexivo::tools
