// The compiled-in catalogue: the same texts, in the same places, as the word list it was
// built from, and the addressing the rest of the program relies on.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vocabulary/WordCatalogue.h"

namespace lexivo {
namespace {

// Reads the list again by its own simple means and compares it with the compiled-in groups, text
// by text and in order.
TEST(WordCatalogue, HoldsExactlyTheWordListItWasBuiltFrom) {
    std::ifstream in(LEXIVO_WORDS_TSV, std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << LEXIVO_WORDS_TSV;
    std::vector<std::vector<std::string>> english(kGroupCount), spanish(kGroupCount);
    std::string line;
    // The line number serves just the failure message.
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string letter, en, es;
        std::getline(fields, letter, '\t');
        std::getline(fields, en, '\t');
        std::getline(fields, es, '\t');
        // An unknown letter gives npos, which is larger than any group number, so the check below
        // stops the test before the vectors are indexed with it.
        const std::size_t group = kGroupLetters.find(letter);
        ASSERT_LT(group, kGroupCount) << "line " << number;
        english[group].push_back(en);
        spanish[group].push_back(es);
    }

    // Fatal, because the loop below indexes both sides up to kGroupCount.
    ASSERT_EQ(WordCatalogue::englishGroups().size(), kGroupCount);
    ASSERT_EQ(WordCatalogue::spanishGroups().size(), kGroupCount);
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        SCOPED_TRACE(std::string("group ") + kGroupLetters[g]);
        const WordList en = WordCatalogue::englishGroups()[g];
        const WordList es = WordCatalogue::spanishGroups()[g];
        EXPECT_EQ(std::vector<std::string>(en.begin(), en.end()), english[g]);
        EXPECT_EQ(std::vector<std::string>(es.begin(), es.end()), spanish[g]);
        EXPECT_EQ(WordCatalogue::groupSize(g), english[g].size());
    }
}

TEST(WordCatalogue, GroupsAndPairsAreWhereTheProgramLooksForThem) {
    std::size_t total = 0;
    std::size_t startOfB = 0;
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g) {
        EXPECT_EQ(WordCatalogue::englishGroups()[g].size(), WordCatalogue::spanishGroups()[g].size());
        // The total before group 1 is added is the number of words in A, and so the position where
        // B starts.
        if (g == 1) startOfB = total;
        total += WordCatalogue::groupSize(g);
    }
    EXPECT_EQ(total, 2999u);
    EXPECT_EQ(startOfB, 220u);

    // Group and index count from 0. A null Spanish text means that just the English word is
    // checked. The entries around 45 in group E pin "e-mail" between its neighbours. With no X
    // among the letters, Y is group 23 and Z is 24.
    const struct {
        std::size_t group, index;
        const char* english;
        const char* spanish;
    } pairs[] = {
        {0, 0, "abandon", "abandonar"},
        {4, 44, "elsewhere", nullptr},
        {4, 45, "e-mail", "correo electr\u00f3nico"},
        {4, 46, "embrace", nullptr},
        {8, 0, "I", "yo"},
        {23, 0, "yard", "yarda"},
        {24, 0, "zone", "zona"},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(WordCatalogue::englishWord(p.group, p.index), p.english);
        if (p.spanish) {
            EXPECT_EQ(WordCatalogue::spanishWord(p.group, p.index), p.spanish);
        }
    }
    EXPECT_EQ(WordCatalogue::groupSize(10), 16u);  // K
    EXPECT_EQ(WordCatalogue::groupSize(16), 12u);  // Q
    EXPECT_EQ(WordCatalogue::groupSize(24), 1u);   // Z, the last group: there is no X
}

}  // namespace
}  // namespace lexivo
