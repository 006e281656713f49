// The word list the catalogue is compiled from keeps every rule of its format and content.
// A failure lists each broken rule with its line.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/vocabulary/WordListRules.h"

namespace lexivo::testing {
namespace {

// The line break comes before each problem, so the list starts on its own line under the count in
// the failure message. An empty vector gives an empty string.
std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += "\n  " + p;
    return text;
}

// A macro, so that a failure is reported at the test's own line. The argument is evaluated once
// into found_, and the do/while makes the expansion one statement that takes a semicolon. EXPECT,
// not ASSERT, lets a test go on to its next check.
#define EXPECT_NO_VIOLATIONS(problems)                                                      \
    do {                                                                                    \
        const std::vector<std::string> found_ = (problems);                                 \
        EXPECT_TRUE(found_.empty()) << found_.size() << " violation(s):" << joined(found_); \
    } while (false)

class WordList : public ::testing::Test {
protected:
    // The list is read and parsed once for the whole suite. If the file can't be opened, rules_
    // stays null and SetUp() reports it.
    static void SetUpTestSuite() {
        // Binary mode keeps carriage returns in the text on platforms that would otherwise
        // translate line ends; lineFormat() has to see them.
        std::ifstream in(LEXIVO_WORDS_TSV, std::ios::binary);
        if (!in) return;
        std::ostringstream content;
        content << in.rdbuf();
        // The string passed in is gone after this statement. The object may outlive it because its
        // pairs and problems are held as std::string, not as views.
        rules_ = new WordListRules(content.str());
    }
    static void TearDownTestSuite() {
        delete rules_;
        // With repeated runs in one process, a later failed read must leave null here, not the
        // deleted object.
        rules_ = nullptr;
    }
    // A fatal failure in SetUp() keeps the test body from running, so rules() can dereference the
    // pointer unchecked.
    void SetUp() override { ASSERT_NE(rules_, nullptr) << "cannot read the word list " << LEXIVO_WORDS_TSV; }
    static const WordListRules& rules() { return *rules_; }

private:
    static inline WordListRules* rules_ = nullptr;
};

TEST_F(WordList, LinesArePairsOfWellFormedTextInGroupOrder) { EXPECT_NO_VIOLATIONS(rules().lineFormat()); }
TEST_F(WordList, EnglishWords) { EXPECT_NO_VIOLATIONS(rules().englishWords()); }
TEST_F(WordList, DictionaryOrderWithinEachGroup) { EXPECT_NO_VIOLATIONS(rules().dictionaryOrder()); }
TEST_F(WordList, SpanishTexts) { EXPECT_NO_VIOLATIONS(rules().spanishTexts()); }
TEST_F(WordList, GroupSizesAndFirstAndLastPairs) { EXPECT_NO_VIOLATIONS(rules().groupTable()); }
TEST_F(WordList, WholeListFigures) { EXPECT_NO_VIOLATIONS(rules().catalogueFigures()); }
TEST_F(WordList, NamedPairsAndPositions) { EXPECT_NO_VIOLATIONS(rules().namedPairs()); }
TEST_F(WordList, SearchAnswersStayUnambiguous) { EXPECT_NO_VIOLATIONS(rules().searchAnswers()); }

// The checks themselves: a faulty line is reported with its number and rule.
TEST(WordListRules, NameTheLineAndRuleOfEachFault) {
    const std::string good = "A\tabandon\tabandonar\n";
    const struct {
        std::string secondLine;
        const char* violation;
    } cases[] = {
        {"A\tabout\n", "line 2: columns"},
        {"A\tabout\tacerca de\textra\n", "line 2: columns"},
        {"X\txylophone\txil\u00f3fono\n", "line 2: group letter"},
        {"a\tabout\tacerca de\n", "line 2: group letter"},
        {"B\tbaby\tbeb\u00e9\nA\tabout\tacerca de\n", "line 3: group order"},
        {"A\tabout\t\n", "line 2: empty text"},
        {"A\tabout\tacerca de\r\n", "line 2: control character"},
        {"A\tabout\tacerca\xff\n", "line 2: UTF-8"},
        {"A\tabout\tbebe\u0301\n", "line 2: NFC"},
        {"A\tabout\tacerca de \n", "line 2: spaces"},
        {"A\tabout\tacerca  de\n", "line 2: spaces"},
        {"A\tabout\tacerca de", "line 2: final newline"},
        {"A\tab out\tacerca de\n", "line 2: English characters"},
        {"A\t\u00e1bout\tacerca de\n", "line 2: English characters"},
        {"A\tabcdefghijklmnopq\tletras\n", "line 2: English length"},
        {"A\tbaby\tbeb\u00e9\n", "line 2: English first letter"},
        {"A\tall-in\ttodo\n", "line 2: hyphen or apostrophe"},
        {"A\tAbout\tacerca de\n", "line 2: capitals"},
        {"A\taBout\tacerca de\n", "line 2: capitals"},
        {"A\tABANDON\tabandonar\n", "line 2: unique English"},
        {"A\taardvark\tcerdo hormiguero\n", "line 2: dictionary order"},
        {"A\tabandon\tdejar\n", "line 2: dictionary order"},
        {"A\tabout\tacerca de.\n", "line 2: full stop"},
        {"A\tabout\tencogimiento de hombroz\n", "line 2: Spanish length"},
        {"A\tabout\tcerca\n", "line 2: reserved answer"},
        {"Y\tyes\tm\u00e1s\n", "line 2: reserved answer"},
    };
    for (const auto& c : cases) {
        const WordListRules rules(good + c.secondLine);
        std::vector<std::string> all;
        // The checks of group sizes, whole-list counts and required pairs are left out: they
        // describe the full list, which two or three lines can't satisfy.
        for (const auto& part : {rules.lineFormat(), rules.englishWords(), rules.dictionaryOrder(),
                                 rules.spanishTexts(), rules.searchAnswers()})
            all.insert(all.end(), part.begin(), part.end());
        // A prefix is enough, as details follow the rule's name. Other violations on the same line
        // don't fail the case.
        const bool reported =
            std::any_of(all.begin(), all.end(), [&](const std::string& p) { return p.starts_with(c.violation); });
        EXPECT_TRUE(reported) << "expected \"" << c.violation << "\" for " << c.secondLine << "found:" << joined(all);
    }

    // Whole-list figures name the rule and both counts.
    const std::vector<std::string> figures = WordListRules(good).catalogueFigures();
    // Here the whole message must match. The count is 0 because "abandonar" is a single word.
    EXPECT_NE(
        std::find(figures.begin(), figures.end(), "word list: Spanish texts of several words: expected 123, found 0"),
        figures.end())
        << joined(figures);
}

TEST(WordListRules, FindNothingWrongWithGoodLines) {
    // The order holds only if case and hyphens are ignored: "AIDS" falls between "aide" and "aim",
    // and "e-mail" sorts as "email", after "elsewhere". "encogimiento de hombros" has 23
    // characters, as many as the "hombroz" text rejected above, so length alone doesn't decide its
    // acceptance.
    const WordListRules rules(
        "A\tabandon\tabandonar\nA\taid\tayuda\nA\taide\tayudante\nA\tAIDS\tSIDA\nA\taim\tobjetivo\n"
        "A\tAM\tA.M\nB\tbaby\tbeb\u00e9\nE\telsewhere\ten otro lugar\nE\te-mail\tcorreo electr\u00f3nico\n"
        "S\tshrug\tencogimiento de hombros\n");
    for (const auto& part : {rules.lineFormat(), rules.dictionaryOrder(), rules.spanishTexts(), rules.searchAnswers()})
        EXPECT_NO_VIOLATIONS(part);
}

}  // namespace
}  // namespace lexivo::testing
