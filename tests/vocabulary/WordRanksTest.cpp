// The words' frequency ranks: the committed file follows its rules (lower-case lookup, the
// rarest word of several, missing words last in catalogue order), and the compiled-in ranks
// are the file's.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vocabulary/WordCatalogue.h"
#include "vocabulary/WordRanks.h"

namespace lexivo::testing {
namespace {

struct RankRow {
    std::string english;
    int rank = 0;
    std::optional<long> count;  // none: the frequency list lacks the word
    std::string countedAs;      // the word counted, when not the English word in lower case
};

std::vector<std::string> columns(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string column; std::getline(in, column, '\t');) out.push_back(column);
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

// The file's rows in file order (by rank).
const std::vector<RankRow>& rankFile() {
    static const auto rows = [] {
        std::vector<RankRow> read;
        std::ifstream in(LEXIVO_WORD_RANKS_TSV);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line.front() == '#') continue;
            const auto c = columns(line);
            RankRow row{c.at(0), std::stoi(c.at(1)), std::nullopt, c.size() > 3 ? c[3] : ""};
            if (!c.at(2).empty()) row.count = std::stol(c[2]);
            read.push_back(row);
        }
        return read;
    }();
    return rows;
}

std::map<std::string, std::size_t> cataloguePositions() {
    std::map<std::string, std::size_t> positions;
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
        for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i)
            positions.emplace(WordCatalogue::englishWord(g, i), positions.size());
    return positions;
}

const RankRow& rowOf(const std::string& english) {
    for (const auto& row : rankFile())
        if (row.english == english) return row;
    throw std::runtime_error("no row for " + english);
}

TEST(WordRanks, CasesOfTheRules) {
    const struct {
        const char* english;
        bool counted;
        const char* countedAs;  // "" the word itself
        int rankAtMost;
    } cases[] = {
        {"you", true, "", 1},            // the most used of all
        {"house", true, "", 300},        // frequent
        {"tablespoon", true, "", 2999},  // rare
        {"I", true, "", 2},              // capitalised in the list too
        {"AIDS", true, "", 2999},        // found as "aids"
        {"TV", true, "", 1000},          // the list has "Tv"
        {"long-term", true, "term", 2999},
        {"so-called", true, "called", 2999},
        {"african-American", true, "african", 2999},
        {"n't", false, "", 2999},  // the list lacks it
        {"DNA", false, "", 2999},
    };
    for (const auto& c : cases) {
        const RankRow& row = rowOf(c.english);
        EXPECT_EQ(row.count.has_value(), c.counted) << c.english;
        EXPECT_EQ(row.countedAs, c.countedAs) << c.english;
        EXPECT_LE(row.rank, c.rankAtMost) << c.english;
        EXPECT_EQ(WordRanks::rankOf(c.english), row.rank) << c.english;
    }
    // Several words take the count of the rarest one.
    EXPECT_EQ(rowOf("long-term").count, rowOf("term").count);
    EXPECT_LT(rowOf("long-term").count, rowOf("long").count);
    EXPECT_LT(rowOf("house").rank, rowOf("tablespoon").rank);
    EXPECT_FALSE(WordRanks::rankOf("house ").has_value());
    EXPECT_FALSE(WordRanks::rankOf("zucchini").has_value());
}

TEST(WordRanks, RanksGoByCountThenCatalogueOrderWithMissingWordsLast) {
    const auto positions = cataloguePositions();
    const auto& rows = rankFile();
    ASSERT_EQ(rows.size(), positions.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].rank, static_cast<int>(k) + 1);
        ASSERT_TRUE(positions.contains(rows[k].english)) << rows[k].english;
        if (k == 0) continue;
        const RankRow& before = rows[k - 1];
        const RankRow& row = rows[k];
        if (!before.count) {
            EXPECT_FALSE(row.count) << row.english << " ranks after a missing word";
            EXPECT_LT(positions.at(before.english), positions.at(row.english)) << row.english;
        } else if (row.count) {
            EXPECT_GE(*before.count, *row.count) << row.english;
            if (*before.count == *row.count) {
                EXPECT_LT(positions.at(before.english), positions.at(row.english)) << row.english;
            }
        }
    }
}

TEST(WordRanks, TheCompiledRanksAreTheFiles) {
    const auto& byRank = WordRanks::englishByRank();
    ASSERT_EQ(byRank.size(), rankFile().size());
    for (const auto& row : rankFile()) {
        EXPECT_EQ(WordRanks::rankOf(row.english), row.rank) << row.english;
        EXPECT_EQ(byRank[static_cast<std::size_t>(row.rank) - 1], row.english);
    }
}

}  // namespace
}  // namespace lexivo::testing
