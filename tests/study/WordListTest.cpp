// Word lists from other programs: what is taken, what is skipped and named by its line, what is
// counted as known; and where the learner's own words go among the new words.

#include <gtest/gtest.h>

#include <algorithm>

#include "study/CatalogueWords.h"
#include "study/OwnWords.h"
#include "study/WordList.h"

namespace lexivo {
namespace {

// Runs small texts through the word list reader and checks three outcomes for a line: a pair
// taken, a problem named by line number, or a duplicate counted. The reader learns what is already
// known through a predicate, which here asks the real catalogue. Later tests cover how the
// learner's own words join the new-word order, and how cells that a spreadsheet would run as
// formulas are escaped on writing and restored on reading.
bool catalogueWord(std::string_view english) { return inCatalogue(english); }

TEST(WordListTest, LinesAreTakenSkippedOrNamedAsTheyDeserve) {
    struct Case {
        const char* text;
        std::vector<std::string> english;
        std::vector<std::string> badLines;
        int duplicates;
    };
    // Headers, blanks and comments leave no trace in any result. A word in the catalogue and a
    // repeat within the text both count as duplicates, hence 2 for house and the second newx. A
    // control character is reported under the same label as broken bytes.
    const std::vector<Case> cases = {
        {"Term\tDefinition\nhola-x\tsaludo\n", {"hola-x"}, {}, 0},                    // a header
        {"front\tback\r\n\n# notes\n  spacedx \t palabra \r\n", {"spacedx"}, {}, 0},  // CRLF, blanks, comments
        {"word\textra\tcolumns\ttags\n", {}, {}, 0},                                  // a header with tags
        {"onex\tuno\ttag1 tag2\n", {"onex"}, {}, 0},                                  // tags ignored
        {"firstx\tprimero\nQuestion\tAnswer\n", {"firstx", "Question"}, {}, 0},       // a header only first
        {"house\tcasa\nnewx\tnuevo\nnewx\totro\n", {"newx"}, {}, 2},                  // catalogue, repeat
        {"notab\n\tsolo\nkey\t\n", {}, {"line 1: no tab", "line 2: an empty side", "line 3: an empty side"}, 0},
        {"bad\xc3\tbytes\nctl\x1b[2J\tx\n", {}, {"line 1: not UTF-8", "line 2: not UTF-8"}, 0},
        {"ax\tb\n", {"ax"}, {}, 0},
    };
    for (const auto& c : cases) {
        const auto read = readWordList(c.text, catalogueWord);
        std::vector<std::string> english;
        for (const auto& pair : read.pairs) english.push_back(pair.english);
        EXPECT_EQ(english, c.english) << c.text;
        // Must be an ASSERT: the loop below indexes the lines read by the expected count.
        ASSERT_EQ(read.badLines.size(), c.badLines.size()) << c.text;
        for (std::size_t i = 0; i < c.badLines.size(); ++i)
            EXPECT_TRUE(read.badLines[i].starts_with(c.badLines[i])) << read.badLines[i];
        EXPECT_EQ(read.duplicates, c.duplicates) << c.text;
    }
}

TEST(WordListTest, ALineTooLongIsNamedAndTheRestTaken) {
    const std::string text = "okx\tbien\n" + std::string(kMaxWordListLine, 'x') + "\ty\nfinex\tbueno\n";
    const auto read = readWordList(text, catalogueWord);
    EXPECT_EQ(read.pairs.size(), 2u);
    ASSERT_EQ(read.badLines.size(), 1u);
    EXPECT_TRUE(read.badLines[0].starts_with("line 2: longer than")) << read.badLines[0];
}

TEST(OwnWordsTest, OwnWordsGoAfterTheNewWordsOrFirstAndAnswerLikeCatalogueWords) {
    // These words stay registered after the test, so their odd prefix keeps them clear of real
    // words. The flag sends a word to the front of the order.
    addOwnWords({{"owntest-late", "tarde", false}, {"owntest-early", "temprano", true}, {"house", "otra", true}});
    EXPECT_EQ(spanishFor("owntest-late"), "tarde");
    EXPECT_EQ(spanishFor("house"), "casa");  // the catalogue's word is not taken over
    EXPECT_FALSE(inCatalogue("owntest-late"));
    const auto order = withOwnWords({"cat", "owntest-late"});  // one already listed stays where it is
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.front(), "owntest-early");
    EXPECT_EQ(std::count(order.begin(), order.end(), "owntest-late"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "house"), 0);
}

}  // namespace
}  // namespace lexivo

namespace lexivo {
namespace {

TEST(WordListCells, AFormulaCellGetsAnApostropheThatReadingTakesOff) {
    const struct {
        const char* cell;
        const char* safe;
    } cases[] = {
        {"=1+1", "'=1+1"},  {"+34", "'+34"},        {"-ish", "'-ish"}, {"@home", "'@home"},
        {"house", "house"}, {"'quoted", "'quoted"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(spreadsheetSafeCell(c.cell), c.safe);
        // Reading removes the apostrophe only where writing could have added it, so "'quoted"
        // keeps its own.
        EXPECT_EQ(cellFromSpreadsheet(spreadsheetSafeCell(c.cell)), c.cell);
    }
    // The byte order mark is a separate literal because the E of English is a hex digit and would
    // extend the last escape. The header must still be recognised behind the mark.
    const auto read = readWordList(
        "\xEF\xBB\xBF"
        "English\tSpanish\n'=sum\t'-menos\n",
        [](std::string_view) { return false; });
    ASSERT_EQ(read.pairs.size(), 1u);
    EXPECT_EQ(read.pairs[0].english, "=sum");
    EXPECT_EQ(read.pairs[0].spanish, "-menos");
    EXPECT_TRUE(read.badLines.empty());
}

}  // namespace
}  // namespace lexivo
