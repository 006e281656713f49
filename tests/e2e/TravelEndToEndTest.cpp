// Progress that travels, with the real binary: a word list imported (bad lines named, duplicates
// counted) whose words join the review and the stats; the whole history exported and imported
// into a fresh folder gives back the same words, stars and states; the word list export; and
// two data folders kept in step by `lexivo sync` through one folder.
#include "tests/e2e/LexivoProcess.h"

#include <sys/stat.h>

#include <cstdio>
#include <nlohmann/json.hpp>

using namespace lexivo::e2e;

namespace {

// The clock is pinned so that due dates and day counts can be compared as text. The 1797242400 in
// the hand-written histories below is this same instant in Unix seconds.
constexpr const char* kNow = "LEXIVO_NOW=2026-12-14T10:00:00Z";

class TravelEndToEnd : public LexivoProcessTest {
protected:
    // The argument list is taken by value, so the folder option can be put in front of the command
    // without touching the caller's list. {"sync"} for "second" becomes --data-dir second sync.
    // What one call leaves for the next is in the named folder.
    ProcessResult lexivo(const std::string& data, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data});
        return runLexivo(args, kNow);
    }
    // EXPECT stands here because ASSERT returns without a value and compiles only in void
    // functions. The parse is told not to throw: broken output comes back as a discarded value,
    // which a caller tests with is_discarded() before it reads fields.
    nlohmann::json stats(const std::string& data) {
        const auto result = lexivo(data, {"stats", "--json"});
        EXPECT_EQ(result.status, 0) << result.err;
        return nlohmann::json::parse(result.out, nullptr, false);
    }
    // Two new words graded Good in the review, one of them starred.
    void review(const std::string& data) {
        // The asterisk is pressed before the first 3, so the star goes to the first word while its
        // card is still up; the second word gets a grade only. Key 3 is Good, the same number as
        // "grade": 3 in the histories.
        write("review.replay",
              "type r\nwait 0.5\nkey space\nwait 0.4\nkey asterisk\nkey 3\nwait 0.4\n"
              "key space\nwait 0.4\nkey 3\nwait 0.4\nkey escape\nwait 0.5\n");
        const auto result = lexivo(data, {"--replay", "review.replay"});
        // A failed ASSERT leaves this helper only, and the test that called it goes on.
        ASSERT_EQ(result.status, 0) << result.err;
    }
};

TEST_F(TravelEndToEnd, AWordListOfFiveThousandLinesWithBadOnesIsImportedAndCounted) {
    std::string list = "Front\tBack\n# a comment\n\n";
    for (int i = 0; i < 5000; ++i) list += "ownword" + std::to_string(i) + "\tpalabra" + std::to_string(i) + "\n";
    list += "house\tcasa\n";                     // a catalogue word: a duplicate
    list += "ownword7\totra\n";                  // an earlier line's word: a duplicate
    list += "no tab here\n";                     // line 5006
    list += "bad\xff\tbytes\n";                  // line 5007: not UTF-8
    list += std::string(600, 'x') + "\tlong\n";  // line 5008: too long
    write("list.tsv", list);
    auto result = lexivo("data", {"import", "list.tsv", "--first"});
    // Bad lines do not make the import fail: it ends with 0, gives the totals on standard output
    // and names the lines on standard error. The totals account for each line after the first
    // three: 5000 + 2 + 3 = 5005.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Imported 5000 word(s)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("skipped 2 already known and 3 bad line(s)"), std::string::npos) << result.out;
    for (const char* line : {"line 5006", "line 5007", "line 5008"})
        EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
    // Again: every word is known now.
    result = lexivo("data", {"import", "list.tsv"});
    EXPECT_NE(result.out.find("Imported 0 word(s)"), std::string::npos) << result.out;

    // --first: the review's first new word is an own word, and the stats show its Spanish.
    review("data");
    const auto report = stats("data");
    ASSERT_FALSE(report.is_discarded());
    // Only the two graded words count as in review; the other 4998 imported ones are still new.
    EXPECT_EQ(report["inReview"], 2);
    EXPECT_EQ(report["words"][0]["english"], "ownword0");
    EXPECT_EQ(report["words"][0]["spanish"], "palabra0");
}

TEST_F(TravelEndToEnd, TheHistoryExportedAndImportedIntoAFreshFolderGivesBackWordsStarsAndStates) {
    review("first");
    ASSERT_EQ(lexivo("first", {"export", "--json", "history.json"}).status, 0);
    const auto result = lexivo("second", {"import", "--json", "history.json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto before = stats("first");
    // This keeps the comparison below from passing on two empty reports.
    EXPECT_EQ(before["inReview"], 2);
    // The whole reports are compared, not chosen fields. That works because both runs have the
    // same fixed time, so nothing that depends on the date can differ.
    EXPECT_EQ(stats("second"), before);

    ASSERT_EQ(lexivo("first", {"export", "--tsv", "words.tsv"}).status, 0);
    const auto lines = splitLines(readFile(dir / "words.tsv"));
    ASSERT_EQ(lines.size(), 4u);  // two comment lines, then the two words
    // A first Good gives a stability of 2.3065, and the word is due two days after the fixed date:
    // the 14th becomes the 16th. The size check above must stay an ASSERT, since lines[2] would
    // otherwise read past the end of a short list.
    EXPECT_NE(lines[2].find("state:review due:2026-12-16 stability:2.3065 difficulty:2.1181"), std::string::npos)
        << lines[2];
}

TEST_F(TravelEndToEnd, ADamagedHistoryIsRefusedWithItsReasonAndBadEntriesAreSkipped) {
    // The text stops inside the events list, so the file as a whole cannot be parsed. That is an
    // error with status 1, unlike single bad entries in a well-formed file.
    write("broken.json", "{\"format\": \"lexivo-history\", \"version\": 1, \"events\": [");
    auto result = lexivo("data", {"import", "--json", "broken.json"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("is not JSON"), std::string::npos) << result.err;
    // Only events[0] is good. events[1] names a word that is neither in the catalogue nor in the
    // file, events[2] has a short id and a grade of 9, and the fit has just three parameters. That
    // makes one event taken and three entries skipped, with the first named by its index counted
    // from zero.
    write("partly.json", R"({"format": "lexivo-history", "version": 1, "events": [
        {"id": "0123456789abcdef0123456789abcdef", "device": "0123456789abcdef0123456789abcdef",
         "english": "house", "time": 1797242400, "source": "review", "grade": 3, "undone": false},
        {"id": "1123456789abcdef0123456789abcdef", "device": "0123456789abcdef0123456789abcdef",
         "english": "notaword", "time": 1797242400, "source": "review", "grade": 3, "undone": false},
        {"id": "short", "device": "0123456789abcdef0123456789abcdef",
         "english": "house", "time": 1797242400, "source": "review", "grade": 9, "undone": false}],
        "fits": [{"device": "0123456789abcdef0123456789abcdef", "time": 1797242400, "reviews": 5,
                  "parameters": [1, 2, 3]}]})");
    result = lexivo("data", {"import", "--json", "partly.json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("1 new event(s)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("skipped 3 entries (first events[1]"), std::string::npos) << result.out;
    ASSERT_EQ(lexivo("data", {"export", "--tsv", "words.tsv"}).status, 0);
    EXPECT_NE(readFile(dir / "words.tsv").find("\nhouse\tla casa\tstate:review"), std::string::npos)
        << "a noun goes out with its article: " << readFile(dir / "words.tsv");
    // A named pipe with no writer blocks a plain open for reading, so an import that did not look
    // at the file type first would wait here. Mode 0600 lets the owner read it, so the refusal
    // does not come from permissions.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    EXPECT_EQ(lexivo("data", {"import", "--json", "fifo.json"}).status, 1);  // refused at once, no hang
}

TEST_F(TravelEndToEnd, AHistoryReadInOnePassThatFailsLaterKeepsNothingOfItAndSaysWhy) {
    // Its form first, as the export writes it, then more events than one batch holds.
    std::string events;
    for (int i = 0; i < 12000; ++i) {
        char id[40];
        // The ids are the numbers 1 to 12000 in hexadecimal, padded to 32 digits: the first ends
        // in 0001, the last in 2ee0. They must differ, or events would merge and the count at the
        // end would fall short. With the closing zero an id takes 33 of the 40 bytes.
        std::snprintf(id, sizeof id, "%032x", i + 1);
        events += std::string(i == 0 ? "" : ",") + R"({"id": ")" + id +
                  R"(", "device": "0123456789abcdef0123456789abcdef", "english": "house", "time": )" +
                  std::to_string(1797242400 + i) + R"(, "source": "review", "grade": 3, "undone": false})";
    }
    // The events list is left open here, and each use below ends it in its own way: cut short,
    // closed and followed by a bad "stars", or closed properly.
    const std::string head = R"({"format": "lexivo-history", "version": 1, "words": [], "events": [)" + events;
    // The entries are equally long, so half the text holds about 6000 complete events before the
    // break. Any that were stored while reading would show up in the export below.
    const std::string cut = head.substr(0, head.size() / 2);
    struct Case {
        const char* file;
        std::string text;
        std::string said;
    } cases[] = {
        {"cut.json", cut, "lexivo import: the file cut.json is not JSON (it breaks off at byte "},
        {"late.json", head + R"(], "stars": 5})", "lexivo import: late.json: \"stars\" is not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, c.text);
        const auto result = lexivo("data", {"import", "--json", c.file});
        EXPECT_EQ(result.status, 1);
        // The message must begin with the expected text, so nothing may be printed to standard
        // error before it.
        EXPECT_TRUE(result.err.starts_with(c.said)) << result.err;
        EXPECT_EQ(result.out, "");
        // The store is looked at through an export from the same folder, which also shows that the
        // folder still works after the refused import.
        ASSERT_EQ(lexivo("data", {"export", "--json", "back.json"}).status, 0);
        const auto back = nlohmann::json::parse(readFile(dir / "back.json"), nullptr, false);
        ASSERT_FALSE(back.is_discarded());
        EXPECT_EQ(back["events"].size(), 0u) << "nothing of the file is kept";
    }
    // The whole of it goes in.
    write("whole.json", head + "]}");
    // This goes into the folder that refused the two files before. A count of 12000 new events
    // shows that no id from those attempts was left behind as known.
    const auto result = lexivo("data", {"import", "--json", "whole.json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("12000 new event(s)"), std::string::npos) << result.out;
}

TEST_F(TravelEndToEnd, TwoDataFoldersSyncThroughOneFolder) {
    // The shared folder has to exist beforehand, because sync refuses a folder that is not there,
    // as the last check shows.
    fs::create_directories(dir / "shared");
    ASSERT_EQ(lexivo("first", {"sync", "--folder", "shared"}).status, 0);
    ASSERT_EQ(lexivo("second", {"sync", "--folder", "shared"}).status, 0);
    review("first");  // the window syncs as it ends
    // No folder is named this time: the one given in the first sync of "second" was remembered.
    // The two events taken are the two grades; the star is not in that number.
    const auto result = lexivo("second", {"sync"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("2 new event(s) taken"), std::string::npos) << result.out;
    EXPECT_EQ(stats("second"), stats("first"));
    EXPECT_EQ(lexivo("third", {"sync"}).status, 2);  // no folder set
    EXPECT_EQ(lexivo("third", {"sync", "--folder", "missing"}).status, 2);
}

}  // namespace

// The fixture is still visible here, since names of an unnamed namespace can be used in the rest
// of the file. In the list below the mark is a string literal of its own because a hex escape
// takes in every hex digit that follows: joined to "English", \xBF would swallow the E.
TEST_F(TravelEndToEnd, AByteOrderMarkFormulaCellsAndOddHistoriesAreHandledInPlainWords) {
    // A list saved by a spreadsheet: the mark before the header is no word.
    write("marked.tsv",
          "\xEF\xBB\xBF"
          "English\tSpanish\nownhouse\tcasita\n");
    auto result = lexivo("data", {"import", "marked.tsv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Imported 1 word(s)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("0 bad line(s)"), std::string::npos) << result.out;

    // Words a spreadsheet would run as formulas go out marked as text and come back unchanged.
    // Own words starred, so that the list holds them.
    nlohmann::json words = nlohmann::json::array(), stars = nlohmann::json::array();
    // The three pairs cover the four leading characters =, +, - and @. "-menos" is in the Spanish
    // column, so both columns are tried.
    const std::pair<const char*, const char*> pairs[] = {
        {"=HYPERLINK(\"x\")", "uno"}, {"+plus", "-menos"}, {"@at", "arroba"}};
    int id = 0;
    for (const auto& [english, spanish] : pairs) {
        // Ids and devices are 32 hex digits. A word and its star share the last digit, a...a0 with
        // b...b0, so the counter goes up only in the star's entry, which has to come second.
        const std::string device(32, 'd');
        words.push_back({{"id", std::string(31, 'a') + std::to_string(id)},
                         {"device", device},
                         {"english", english},
                         {"spanish", spanish},
                         {"time", 1797242400},
                         {"first", false}});
        stars.push_back({{"id", std::string(31, 'b') + std::to_string(id++)},
                         {"device", device},
                         {"english", english},
                         {"time", 1797242400},
                         {"starred", true}});
    }
    write("own.json",
          nlohmann::json{{"format", "lexivo-history"}, {"version", 1}, {"words", words}, {"stars", stars}}.dump());
    result = lexivo("data", {"import", "--json", "own.json"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(lexivo("data", {"export", "--tsv", "out.tsv"}).status, 0);
    const std::string exported = readFile(dir / "out.tsv");
    // The line break in front of each cell ties the match to the start of a line, and the tab to
    // the end of the English cell.
    for (const char* cell : {"\n'=HYPERLINK(\"x\")\tuno", "\n'+plus\t'-menos", "\n'@at\tarroba"})
        EXPECT_NE(exported.find(cell), std::string::npos) << cell << " in\n" << exported;
    // This looks at the first character of a line, the English cell; the Spanish one is covered by
    // '-menos above.
    for (const auto& line : splitLines(exported))
        EXPECT_FALSE(line.starts_with("=") || line.starts_with("+") || line.starts_with("-") || line.starts_with("@"))
            << line;
    // A folder of its own is needed: in "data" the three words are known already and would count
    // as duplicates.
    result = lexivo("back", {"import", "out.tsv"});  // Lexivo's own import reads them back
    EXPECT_NE(result.out.find("Imported 3 word(s)"), std::string::npos) << result.out << result.err;
    EXPECT_NE(result.out.find("0 bad line(s)"), std::string::npos) << result.out;

    // Each text is wrong in one place, some by type rather than by value: a number as format, a
    // string as version, an object where a list belongs.
    const struct {
        const char* text;
        const char* said;
    } histories[] = {
        {R"({"format": 5})", "not a Lexivo history"},
        {R"({"format": "lexivo-history", "version": "one"})", "a version this program does not read"},
        {R"({"format": "lexivo-history", "version": 1, "events": {"a": 1}})", "\"events\" is not a list"},
        {R"({"format": "lexivo-history", "version": 1, "fits": 3})", "\"fits\" is not a list"},
        {"[1, 2", "is not JSON"},
    };
    for (const auto& h : histories) {
        SCOPED_TRACE(h.text);
        write("odd.json", h.text);
        result = lexivo("data", {"import", "--json", "odd.json"});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(h.said), std::string::npos) << result.err;
        // The JSON library puts "json.exception" into the text of its own errors, so this checks
        // that such a text is not passed on to the user.
        EXPECT_EQ(result.err.find("json.exception"), std::string::npos) << result.err;
    }

    // An event dated 9999 is refused and named; the one beside it is taken.
    write("future.json", R"({"format": "lexivo-history", "version": 1, "events": [
        {"id": "0123456789abcdef0123456789abcdef", "device": "0123456789abcdef0123456789abcdef",
         "english": "house", "time": 1797242400, "source": "review", "grade": 3, "undone": false},
        {"id": "1123456789abcdef0123456789abcdef", "device": "0123456789abcdef0123456789abcdef",
         "english": "cat", "time": 253370764800, "source": "review", "grade": 3, "undone": false}]})");
    // The refused date does not fail the import: the status is 0 and the reason is given on
    // standard output beside the count.
    result = lexivo("data", {"import", "--json", "future.json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("1 new event(s)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("events[1]: a time outside the years 2000 to 2100"), std::string::npos) << result.out;
}

TEST_F(TravelEndToEnd, ImportFirstMovesOwnWordsImportedBeforeToTheFrontAndSaysHowMany) {
    write("list.tsv", "ownapple\tmanzanita\nownpear\tperita\n");
    auto result = lexivo("data", {"import", "list.tsv"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Without --first nothing is moved, and the summary leaves the word "moved" out altogether
    // instead of reporting zero.
    EXPECT_EQ(result.out.find("moved"), std::string::npos) << result.out;
    result = lexivo("data", {"import", "--first", "list.tsv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("skipped 2 already known"), std::string::npos) << result.out;
    // A known word is skipped as an import but can still change its place, so the same two words
    // appear in both counts.
    EXPECT_NE(result.out.find("moved 2 own word(s) imported before to the front of the new words"), std::string::npos)
        << result.out;
    result = lexivo("data", {"import", "--first", "list.tsv"});
    EXPECT_EQ(result.out.find("moved"), std::string::npos) << "at the front already: " << result.out;

    // The review's first two new words are the own words now.
    review("data");
    const auto report = stats("data");
    ASSERT_FALSE(report.is_discarded());
    std::vector<std::string> reviewed;
    // Only words in the review state are collected, so other words in the report do not matter.
    // The comparison below also fixes their order, which is that of the imported list.
    for (const auto& word : report["words"])
        if (word["state"] == "review") reviewed.push_back(word["english"].get<std::string>());
    EXPECT_EQ(reviewed, (std::vector<std::string>{"ownapple", "ownpear"}));
}
