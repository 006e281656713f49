#pragma once
// Reads the word list (resources/words.tsv) for the catalogue generator and refuses a file that
// breaks its format, naming the line: one pair per line, "letter<TAB>English<TAB>Spanish", the
// 25 group letters A..Z without X in order, every group present, texts non-empty, well-formed
// UTF-8 in NFC, no control characters. Content rules beyond the format (sizes, sorting, the
// counts of the finished list) are checked by the word-list test, not here.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vocabulary/WordGroups.h"

namespace lexivo::tools {

struct WordList {
    std::array<std::vector<std::string>, kGroupCount> english;
    std::array<std::vector<std::string>, kGroupCount> spanish;
};

// what() is a complete one-line message: "<file>:<line>: error: <problem>".
class WordListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WordListReader {
public:
    // `fileName` only labels the messages.
    static WordList parse(std::string_view content, const std::string& fileName);
    static WordList readFile(const std::string& path);

private:
    WordListReader(const std::string& fileName) : fileName_(fileName) {}
    void parseLine(std::string_view line);
    void checkText(std::string_view text, const char* side) const;
    void finish();
    [[noreturn]] void fail(const std::string& problem) const;

    const std::string& fileName_;
    WordList list_;
    std::size_t lineNumber_ = 0;
    int currentGroup_ = -1;
};

}  // namespace lexivo::tools
