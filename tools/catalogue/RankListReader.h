#pragma once
// Reads the frequency ranks of the catalogue's words (resources/word-ranks.tsv) for the
// generator and lines them up with the word list: one line per English word,
// "English<TAB>rank" followed by any columns of notes, lines starting with '#' are comments.
// Refuses, naming the line, a rank that is not a whole number from 1 to the catalogue's size,
// a word given twice or that the catalogue lacks, a rank given twice; and, naming the word, a
// catalogue word without a rank.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/catalogue/WordListReader.h"

namespace lexivo::tools {

// Group by group, the rank of each word of the list (1 is the most used).
using RankTable = std::array<std::vector<std::uint16_t>, kGroupCount>;

class RankListReader {
public:
    // Throws WordListError; `fileName` only labels the messages.
    static RankTable parse(std::string_view content, const std::string& fileName, const WordList& words);
    static RankTable readFile(const std::string& path, const WordList& words);
};

}  // namespace lexivo::tools
