// The catalogue generator refuses a word list that breaks its format with one line naming the
// file, the line and the problem, and then leaves no source behind for the build to compile.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/vocabulary/ChildProcess.h"
#include "vocabulary/WordGroups.h"

namespace lexivo::testing {
namespace {

class CatalogueGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together give each test its own folder, so tests run
        // side by side do not overwrite each other's lists.
        dir_ =
            std::filesystem::temp_directory_path() / ("lexivo-gen-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    ProcessResult generate(const std::string& words) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the generator opens it. Binary mode keeps the bytes as given, which the
        // carriage return case relies on.
        std::ofstream(dir_ / "words.tsv", std::ios::binary) << words;
        return ChildProcess::run({LEXIVO_CATALOGUE_GEN, (dir_ / "words.tsv").string(), output().string()});
    }
    std::filesystem::path output() const { return dir_ / "CatalogueTables.cpp"; }

    std::filesystem::path dir_;
};

// One pair per group: the smallest list the generator accepts.
std::string oneLinePerGroup() {
    std::string words;
    for (const char letter : kGroupLetters) {
        // For 'B' this gives 'b', and the line becomes B, "bword", "bpalabra", separated by tabs.
        const char lower = static_cast<char>(letter - 'A' + 'a');
        words += std::string(1, letter) + "\t" + lower + "word\t" + lower + "palabra\n";
    }
    return words;
}

TEST_F(CatalogueGenerator, WritesTheTablesOfAWellFormedList) {
    std::string words = oneLinePerGroup();
    // The words themselves are lower case, so the first "B" followed by a tab is the start of
    // group B's line. Inserting there puts "baby" at the end of group A and keeps the groups in
    // order.
    words.insert(words.find("B\t"), "A\tbaby\tbeb\u00e9\n");
    const ProcessResult run = generate(words);
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(output());
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(source.find("\"beb\\303\\251\""), std::string::npos);  // UTF-8 bytes as octal escapes
    EXPECT_NE(source.find("const GroupTables english"), std::string::npos);
    EXPECT_NE(source.find("WordList(spanishZ)"), std::string::npos);
}

TEST_F(CatalogueGenerator, StopsAtTheFirstBrokenLine) {
    const std::string good = oneLinePerGroup();
    const auto afterFirstLine = good.find('\n') + 1;
    const auto withSecondLine = [&](const std::string& line) {
        return good.substr(0, afterFirstLine) + line + good.substr(afterFirstLine);
    };
    const struct {
        std::string words;
        std::string message;
    } cases[] = {
        {withSecondLine("A\tabout\n"), ":2: error: wrong column count"},
        {withSecondLine("A\tabout\tacerca\tde\n"), ":2: error: wrong column count"},
        {withSecondLine("\n"), ":2: error: empty line"},
        {withSecondLine("X\txylophone\txil\u00f3fono\n"), ":2: error: unknown group letter \"X\""},
        {withSecondLine("Ab\tabout\tacerca de\n"), ":2: error: unknown group letter"},
        {withSecondLine("A\t\tacerca de\n"), ":2: error: empty English text"},
        {withSecondLine("A\tabout\t\n"), ":2: error: empty Spanish text"},
        {withSecondLine("A\tabout\tacerca de\r\n"), ":2: error: control character U+000D"},
        {withSecondLine("A\tabout\tacerca\xe9\n"), ":2: error: Spanish text is not well-formed UTF-8"},
        {withSecondLine("A\tabout\tbebe\u0301\n"), ":2: error: Spanish text \"bebe\u0301\" is not in NFC"},
        {good + "A\tabout\tacerca de\n", ":26: error: group out of order: letter A after letter Z"},
        {good.substr(0, good.find("Q\t")) + good.substr(good.find("R\t")), ":17: error: group Q has no pairs"},
        {good.substr(0, good.find("Y\t")), ":23: error: the file ends before groups Y, Z"},
        {"", "words.tsv: error: the word list holds no pairs"},
        {"\xEF\xBB\xBF" + good, ":1: error: the file starts with a byte order mark"},
    };
    for (const auto& c : cases) {
        // Output from the case before would make the check for a missing file fail, so it is
        // removed before each run.
        std::filesystem::remove(output());
        const ProcessResult run = generate(c.words);
        EXPECT_EQ(run.status, 1) << c.message;
        // The text from the first colon on is joined to the file name. This leaves ":2: error"
        // messages whole and strips the name from the one message that already starts with
        // "words.tsv", so it is not doubled.
        EXPECT_NE(run.err.find("words.tsv" + c.message.substr(c.message.find(':'))), std::string::npos)
            << "expected \"" << c.message << "\", got: " << run.err;
        // One newline means one message: the generator stops at the first problem instead of
        // reporting those that follow from it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(output())) << c.message;
    }
}

TEST_F(CatalogueGenerator, NamesAMissingFile) {
    // The list is never written, so this goes around generate(), which would create one.
    const ProcessResult run =
        ChildProcess::run({LEXIVO_CATALOGUE_GEN, (dir_ / "absent.tsv").string(), output().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("absent.tsv: error: cannot open the word list"), std::string::npos) << run.err;
}

TEST_F(CatalogueGenerator, RanksMustMatchTheWordListLineByLine) {
    const std::string words = oneLinePerGroup();
    std::ofstream(dir_ / "words.tsv", std::ios::binary) << words;
    // Every word ranked once: 25 words, 1 to 25.
    std::string good = "# a comment\n";
    int rank = 1;
    for (const char letter : kGroupLetters)
        good += std::string(1, static_cast<char>(letter - 'A' + 'a')) + "word\t" + std::to_string(rank++) + "\t\n";
    const auto rankTables = dir_ / "RankTables.cpp";
    // The word list written above stays the same for every run; only the ranks change. The old
    // table is removed first, so a table found afterwards comes from this run.
    const auto runWith = [&](const std::string& ranks) {
        std::ofstream(dir_ / "ranks.tsv", std::ios::binary) << ranks;
        std::filesystem::remove(rankTables);
        return ChildProcess::run(
            {LEXIVO_RANK_GEN, (dir_ / "words.tsv").string(), (dir_ / "ranks.tsv").string(), rankTables.string()});
    };
    const ProcessResult ok = runWith(good);
    ASSERT_EQ(ok.status, 0) << ok.err;
    std::ifstream in(rankTables);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Z is the last group, so its table must start with the last rank, 25.
    EXPECT_NE(source.find("rankZ[] = {\n    25,"), std::string::npos) << source;

    // The text to replace must occur in the good ranks: replace() throws std::out_of_range when
    // find() returns npos.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string ranks = good;
        ranks.replace(ranks.find(from), from.size(), to);
        return ranks;
    };
    const struct {
        std::string ranks;
        std::string message;
    } cases[] = {
        {replaced("bword\t2", "bword\t0"), "ranks.tsv:3: error: rank \"0\" is not a whole number from 1 to 25"},
        {replaced("bword\t2", "bword\t26"), "ranks.tsv:3: error: rank \"26\" is not"},
        {replaced("bword\t2", "bword\ttwo"), "ranks.tsv:3: error: rank \"two\" is not"},
        {replaced("bword\t2", "bword\t1"), "ranks.tsv:3: error: rank 1 is given twice"},
        {replaced("bword\t2", "Bword\t2"), "ranks.tsv:3: error: \"Bword\" is not a catalogue word"},
        {replaced("bword\t2\t", "bword"), "ranks.tsv:3: error: expected \"English<TAB>rank\""},
        {replaced("bword\t2\t\n", ""), "ranks.tsv: error: 1 catalogue words have no rank, among them \"bword\""},
        {good + "aword\t2\n", "ranks.tsv:27: error: \"aword\" is not a catalogue word, or is ranked twice"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = runWith(c.ranks);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "expected \"" << c.message << "\", got: " << run.err;
        EXPECT_FALSE(std::filesystem::exists(rankTables)) << c.message;
    }
}

}  // namespace
}  // namespace lexivo::testing
