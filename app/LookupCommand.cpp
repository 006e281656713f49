#include "app/LookupCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "study/CatalogueWords.h"
#include "support/PrintableText.h"
#include "vocabulary/UnicodeText.h"
#include "vocabulary/WordCatalogue.h"
#include "vocabulary/WordSearch.h"

namespace lexivo {
namespace {

// A query is a line of at most this many bytes; a longer one is no word of the catalogue, and
// keeping all of it would let a line without end (a stream of NULs) fill the memory.
constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;

// Reads the next line into `line` (its end left off). A line longer than kMaxLineBytes stops
// the reading there with `tooLong` set; skipLine() then drops the rest of it. False at the end
// of the input.
bool readLine(std::streambuf& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
        if (c == '\n') return true;
        if (line.size() == kMaxLineBytes) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

// The main screen's line first (the query and the translation its labels show), then a line
// for every other English word of each Spanish word that matched: the catalogue pairs several
// English words with one Spanish word (sufrir: suffer, undergo).
void printMatch(const SearchResult& result, std::ostream& out) {
    const std::string query = escapeControls(result.firstLabel);
    out << query << '\t' << escapeControls(result.secondLabel) << '\n';
    std::vector<std::string_view> printed = {result.secondLabel};
    for (const SearchMatch& match : result.matches) {
        if (match.language != SearchLanguage::Spanish) continue;
        for (const std::string_view english : englishWordsFor(WordCatalogue::spanishWord(match.group, match.index))) {
            if (std::find(printed.begin(), printed.end(), english) != printed.end()) continue;
            printed.push_back(english);
            out << query << '\t' << escapeControls(english) << '\n';
        }
    }
}

void skipLine(std::streambuf& in) {
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof() && c != '\n'; c = in.sbumpc()) {}
}

}  // namespace

LookupCommand::LookupCommand(CLI::App& app)
    : command_(app.add_subcommand("lookup",
                                  "Look words up with the program's search: an English word shows "
                                  "its Spanish translation, a Spanish one its English word")) {
    command_->add_option("TEXT", texts_,
                         "Whole words to look up (case does not matter, accents do); without "
                         "TEXT, one query per line is read from standard input");
}

bool LookupCommand::selected() const { return command_->parsed(); }

int LookupCommand::run(std::istream& in, std::ostream& out, std::ostream& err) const {
    bool allMatched = true;
    if (!texts_.empty()) {
        for (std::size_t i = 0; i < texts_.size(); ++i)
            allMatched &= lookUp(texts_[i], "argument " + std::to_string(i + 1), out, err);
    } else {
        std::string line;
        bool tooLong = false;
        for (std::size_t number = 1; readLine(*in.rdbuf(), line, tooLong); ++number) {
            if (tooLong) {
                err << "lexivo lookup: line " << number << " is longer than " << kMaxLineBytes
                    << " bytes; it is skipped" << std::endl;
                allMatched = false;
                skipLine(*in.rdbuf());
                continue;
            }
            if (!line.empty() && line.back() == '\r') line.pop_back();  // CRLF input
            allMatched &= lookUp(line, "line " + std::to_string(number), out, err);
        }
    }
    out.flush();
    return allMatched ? 0 : 1;
}

bool LookupCommand::lookUp(std::string_view query, const std::string& where, std::ostream& out, std::ostream& err) {
    const Expected<bool> valid = UnicodeText::attempt([&] { return UnicodeText::isValidUtf8(query); });
    if (!valid) {
        err << "lexivo lookup: " << where << " could not be read: " << valid.error().message << "\n";
        return false;
    }
    if (!*valid) {
        err << "lexivo lookup: " << where << " is not valid UTF-8: \""
            << escapeControls(UnicodeText::repairedUtf8(query)) << "\" (bad bytes shown as U+FFFD)\n";
        return false;
    }
    const Expected<SearchResult> found = WordSearch::catalogue().search(query);
    if (!found) {  // ICU out of memory, a query too long for ICU
        err << "lexivo lookup: " << where << " could not be searched: " << found.error().message << "\n";
        return false;
    }
    const SearchResult& result = *found;
    switch (result.effect) {
        case SearchEffect::ShowMatch: printMatch(result, out); return true;
        case SearchEffect::ClearAll:
            out << "(empty query: the search field and both labels are cleared)\n";
            return false;
        case SearchEffect::KeepLabels: break;
    }
    out << "no catalogue word matches \"" << escapeControls(query) << "\"\n";
    return false;
}

}  // namespace lexivo
