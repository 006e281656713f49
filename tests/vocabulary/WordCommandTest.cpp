// `lexivo word`, run as a learner runs it: the card of a noun, a verb and an adjective, as text
// and as JSON, an own word with its article, and the exit status of a word not found.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/vocabulary/ChildProcess.h"

namespace lexivo::testing {
namespace {

// Runs the built program as a child process and checks its exit status and what it prints. Every
// test goes through lexivo(), which points the program at a directory of the test's own, so the
// only own words a run can find there are those the test imported. The directory is emptied before
// each test and deleted after it, but lasts from run to run within one test, which lets a lookup
// follow an import.
class WordCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        dataDir_ = std::filesystem::temp_directory_path() / ("lexivo-word-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir_); }
    // {"word", "agua"} becomes the executable, word, agua, --data-dir and the directory.
    ProcessResult lexivo(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), LEXIVO_EXECUTABLE);
        arguments.push_back("--data-dir");
        arguments.push_back(dataDir_.string());
        return ChildProcess::run(arguments);
    }
    std::filesystem::path dataDir_;
};

TEST_F(WordCommand, ANounsCardGivesItsArticleAndPlural) {
    const ProcessResult run = lexivo({"word", "agua"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Compared whole, so a second card would fail it. The noun stays feminine though its singular
    // takes el.
    EXPECT_EQ(run.out, "el agua  (noun, feminine)\n  English: water\n  plural: las aguas\n");
    const ProcessResult both = lexivo({"word", "capital"});
    EXPECT_NE(both.out.find("la capital  (noun, feminine)"), std::string::npos) << both.out;
    EXPECT_NE(both.out.find("also: el capital: money"), std::string::npos) << both.out;
}

TEST_F(WordCommand, JsonGivesOneObjectAWord) {
    const ProcessResult run = lexivo({"word", "--json", "tener", "tired", "casa"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<nlohmann::json> cards;
    std::size_t start = 0;
    // Only text closed by a newline becomes a card: "{}\n{}\n" is cut at 2 and 5, then the search
    // from 6 ends the loop.
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
        cards.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
    // Must stop the test on failure, since cards[3] is read below.
    ASSERT_EQ(cards.size(), 4u) << run.out;  // casa is home and house
    const auto& tener = cards[0];
    EXPECT_EQ(tener["spanish"], "tener");
    EXPECT_EQ(tener["partOfSpeech"], "verb");
    EXPECT_EQ(tener["article"], nullptr);
    EXPECT_EQ(tener["forms"]["presente"]["yo"], "tengo");
    EXPECT_EQ(tener["forms"]["subjuntivo imperfecto"]["ellos"], "tuvieran");
    EXPECT_EQ(tener["forms"]["imperativo"]["tú"], "ten");
    EXPECT_EQ(tener["forms"]["imperativo"].size(), 5u);
    EXPECT_EQ(tener["forms"]["gerundio"], "teniendo");
    EXPECT_EQ(tener["forms"]["participio"], "tenido");
    // Seven tenses plus imperativo, gerundio and participio.
    EXPECT_EQ(tener["forms"].size(), 10u);
    const auto& tired = cards[1];
    EXPECT_EQ(tired["spanish"], "cansado");
    EXPECT_EQ(tired["forms"],
              (nlohmann::json{{"m sg", "cansado"}, {"f sg", "cansada"}, {"m pl", "cansados"}, {"f pl", "cansadas"}}));
    EXPECT_EQ(tired["accepted"], nlohmann::json::array({"cansada"}));
    const auto& house = cards[3];
    EXPECT_EQ(house["english"], "house");
    EXPECT_EQ(house["article"], "la");
    EXPECT_EQ(house["gender"], "f");
    EXPECT_EQ(house["plural"], "casas");
}

TEST_F(WordCommand, AVerbNoCardAsksForGivesItsForms) {
    const ProcessResult run = lexivo({"word", "--json", "estar"});
    ASSERT_EQ(run.status, 0) << run.err;
    // parse() throws if a second object follows, so this also holds the output to one card.
    const auto card = nlohmann::json::parse(run.out);
    EXPECT_EQ(card["english"], nullptr);
    EXPECT_EQ(card["forms"]["presente"]["yo"], "estoy");
    EXPECT_EQ(card["forms"]["imperativo"]["tú"], "está");
}

TEST_F(WordCommand, AReflexiveVerbsFormsCarryItsPronoun) {
    const ProcessResult run = lexivo({"word", "--json", "quejarse"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto card = nlohmann::json::parse(run.out);
    EXPECT_EQ(card["forms"]["presente"]["yo"], "me quejo");
    EXPECT_EQ(card["forms"]["imperativo"]["tú"], "quéjate");
}

TEST_F(WordCommand, AnOwnWordKeepsItsArticle) {
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // import reads it. Of its three rows two are nouns, and only banco lacks an article.
    std::ofstream(dataDir_ / "own.tsv") << "sunflower\tel girasol\nriverbank\tbanco\nquickly2\trápidamente\n";
    const ProcessResult imported = lexivo({"import", (dataDir_ / "own.tsv").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("\n1 of the 2 imported nouns came without an article"), std::string::npos)
        << imported.out;
    // A new process, so the word must have been kept on disk by the import.
    const ProcessResult run = lexivo({"word", "girasol"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "el girasol  (noun, masculine)\n  English: sunflower\n");
}

// Typed as a learner types it: with the article the card writes, with spaces around or doubled;
// a wrong article finds nothing.
TEST_F(WordCommand, AWordIsFoundAsALearnerTypesIt) {
    // A noun of both genders is found with either article, while agua, though feminine, is refused
    // with la because its card writes el.
    const struct {
        const char* typed;
        const char* firstLine;  // "" when nothing is found
    } cases[] = {
        {" agua ", "el agua  (noun, feminine)"},
        {"El agua", "el agua  (noun, feminine)"},
        {"la testigo", "el/la testigo  (noun, masculine or feminine)"},
        {"las vacaciones", "las vacaciones  (noun, feminine)"},
        {"fin  de semana", "el fin de semana  (noun, masculine)"},
        {"la agua", ""},
        {"el poder", "el poder  (noun, masculine)"},
        {"el casa", ""},
    };
    for (const auto& c : cases) {
        const ProcessResult run = lexivo({"word", c.typed});
        const std::string first = run.out.substr(0, run.out.find('\n'));
        // An empty firstLine starts with its terminating zero, which selects the not-found branch.
        if (*c.firstLine) {
            EXPECT_EQ(run.status, 0) << c.typed;
            EXPECT_EQ(first, c.firstLine) << c.typed;
        } else {
            EXPECT_EQ(run.status, 1) << c.typed;
            EXPECT_TRUE(first.starts_with("no catalogue word or own word is")) << c.typed << ": " << first;
        }
    }
}

TEST_F(WordCommand, AWordNotFoundIsSaidAndFailsTheRun) {
    // agua is found, yet one missing word is enough for status 1.
    const ProcessResult run = lexivo({"word", "agua", "xyzzy\x1b[2J"});
    EXPECT_EQ(run.status, 1);
    // The escape byte must come out as the four visible characters \x1B, or a terminal would obey
    // it and clear the screen.
    EXPECT_NE(run.out.find("no catalogue word or own word is \"xyzzy\\x1B[2J\""), std::string::npos) << run.out;
    EXPECT_EQ(lexivo({"word"}).status, 2);  // TEXT is required
}

}  // namespace
}  // namespace lexivo::testing
