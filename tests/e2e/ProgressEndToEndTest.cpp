// The real lexivo binary keeps progress: a replayed quiz (one word right at once, one after a
// wrong check, one shown with `?`: new words kept as seen only, words in review graded) and a
// replayed matching game with one wrong pair leave their
// grades in progress.sqlite (read with the sqlite3 tool) and in `lexivo stats --json` (the game
// on a new folder only as words seen, spending no new words); the
// answer shown after a second wrong check is drawn in the wrong mark's colour and Next goes
// on; `stats --plot` draws its chart. The review: new words set in the settings hold after a
// relaunch, undone grades are kept marked and left out of stats, and a store that cannot be
// written is said on screen.
#include "tests/e2e/LexivoProcess.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>

using lexivo::render::Canvas;
using lexivo::render::Pixel;
using namespace lexivo::e2e;

namespace {

constexpr const char* kNow = "LEXIVO_NOW=2026-12-14T10:00:00Z";
constexpr const char* kQuizSeed = "LEXIVO_SEED=3";
constexpr const char* kOpenQuiz = "tap 257 263\nwait 0.1\n";
constexpr const char* kOpenGame = "tap 257 403\n";

// The answer card of the quiz on a 375 x 667 phone.
constexpr double kCardLeft = 10, kCardTop = 237, kCardRight = 365, kCardBottom = 403;

bool wrongRed(Pixel p) { return p.r > p.g + 80 && p.r > p.b + 80; }

class ProgressEndToEnd : public LexivoProcessTest {
protected:
    ProcessResult replay(const std::string& script, const std::string& env) {
        write("script.txt", script);
        ProcessResult result = runLexivo({"--data-dir", "data", "--replay", "script.txt"}, env + " " + kNow);
        EXPECT_EQ(result.status, 0) << result.err;
        return result;
    }

    nlohmann::json statsJson() {
        const ProcessResult result = runLexivo({"--data-dir", "data", "stats", "--json"}, kNow);
        EXPECT_EQ(result.status, 0) << result.err;
        return nlohmann::json::parse(result.out, nullptr, false);
    }

    // word -> its state in `stats --json`
    std::map<std::string, nlohmann::json> statsWords() {
        std::map<std::string, nlohmann::json> words;
        const auto stats = statsJson();
        if (stats.is_discarded()) {
            ADD_FAILURE() << "stats --json printed no JSON";
            return words;
        }
        for (const auto& word : stats["words"]) words[word["english"].get<std::string>()] = word;
        return words;
    }

    // The event rows, "english|source|grade|state|stability" each, read with the sqlite3 tool.
    std::vector<std::string> eventRows() {
        const auto store = dir / "data" / "Documents" / "progress.sqlite";
        const std::string command =
            "sqlite3 -readonly '" + store.string() +
            "' \"SELECT english, source, grade, state, round(stability, 4) FROM events ORDER BY id\" > '" +
            (dir / "rows.out").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readFile(dir / "rows.out");
        return splitLines(readFile(dir / "rows.out"));
    }

    // How many pixels of the answer card are in the wrong mark's red.
    int redPixelsInAnswerCard(const std::string& shot) {
        const Canvas canvas = png(shot);
        const double scale = static_cast<double>(canvas.width()) / 375;
        int red = 0;
        for (int y = static_cast<int>(kCardTop * scale); y < static_cast<int>(kCardBottom * scale); ++y)
            for (int x = static_cast<int>(kCardLeft * scale); x < static_cast<int>(kCardRight * scale); ++x)
                red += wrongRed(canvas.pixel(x, y));
        return red;
    }
};

TEST_F(ProgressEndToEnd, AQuizLeavesGoodHardAndAgainOfWordsInReviewAndNewWordsSeenOnly) {
    // A first run checks each of three words twice and moves on: the console names them.
    const auto probe = replay(std::string(kOpenQuiz) +
                                  "key return\nkey return\nkey return\n"
                                  "key return\nkey return\nkey return\nkey return\n",
                              kQuizSeed);
    std::vector<std::string> words;
    for (const auto& line : splitLines(probe.out))
        if (line.rfind("ww", 0) != 0 && line.find(':') == std::string::npos && (words.empty() || words.back() != line))
            words.push_back(line);
    ASSERT_EQ(words.size(), 3u) << probe.out;
    fs::remove_all(dir / "data");

    const std::string script = std::string(kOpenQuiz) + "type " + words[0] +
                               "\nkey return\nkey return\n" +                         // right at once
                               "type zz\nkey return\nkey backspace\nkey backspace\n"  // wrong, then right
                               "type " +
                               words[1] + "\nkey return\nkey return\n" +
                               "type ?\n"  // shown
                               "screenshot shown.png\n"
                               "key return\n"  // Next goes on
                               "screenshot next.png\n";
    replay(script, kQuizSeed);
    EXPECT_GT(redPixelsInAnswerCard("shown.png"), 200) << "the English word in the wrong mark's colour";
    EXPECT_EQ(redPixelsInAnswerCard("next.png"), 0) << "Next: a new word, the answer card white on yellow";

    // On a new folder the three words are new: the quiz keeps them as seen only, spends no
    // new word and schedules none.
    auto seen = statsWords();
    std::vector<std::string> rows;
    for (const auto& english : words) {
        SCOPED_TRACE(english);
        ASSERT_TRUE(seen.count(english));
        EXPECT_EQ(seen[english]["state"], "new");
        EXPECT_EQ(seen[english]["reviews"], 0);
        rows.push_back(english + "|quiz||0|0.0");
    }
    EXPECT_EQ(eventRows(), rows);
    EXPECT_EQ(statsJson()["dueTomorrow"], 0);
    EXPECT_EQ(statsJson()["reviewsToday"], 0);

    // Words already in review (reviewed five days before) take the quiz's grades.
    fs::remove_all(dir / "data");
    nlohmann::json events = nlohmann::json::array();
    for (std::size_t i = 0; i < words.size(); ++i)
        events.push_back({{"id", std::string(31, 'a') + std::to_string(i)},
                          {"device", std::string(32, 'b')},
                          {"english", words[i]},
                          {"time", 1797242400 - 5 * 86400},
                          {"source", "review"},
                          {"grade", 3},
                          {"undone", false}});
    write("history.json", nlohmann::json{{"format", "lexivo-history"}, {"version", 1}, {"events", events}}.dump());
    const ProcessResult imported = runLexivo({"--data-dir", "data", "import", "--json", "history.json"}, kNow);
    ASSERT_EQ(imported.status, 0) << imported.err;
    replay(script, kQuizSeed);
    auto stats = statsWords();
    const char* grades[] = {"3", "2", "1"};
    rows.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i]);
        ASSERT_TRUE(stats.count(words[i]));
        EXPECT_EQ(stats[words[i]]["state"], "review");
        EXPECT_EQ(stats[words[i]]["reviews"], 2);
        rows.push_back(words[i] + "|review|3|1");
    }
    std::sort(rows.begin(), rows.end());  // an import writes its events word by word
    for (std::size_t i = 0; i < words.size(); ++i) rows.push_back(words[i] + "|quiz|" + grades[i] + "|1");
    std::vector<std::string> kept;
    for (const auto& row : eventRows()) kept.push_back(row.substr(0, row.rfind('|')));  // without the stability
    EXPECT_EQ(kept, rows);
    EXPECT_EQ(statsJson()["reviewsToday"], 3);
}

TEST_F(ProgressEndToEnd, AMatchingGameOnANewFolderGradesNoWordAndSpendsNoNewWords) {
    // The board of the seed, from the trace lines of a launch that only opens the game.
    write("open.txt", std::string(kOpenGame) + "wait 0.25\n");
    const ProcessResult open =
        runLexivo({"--data-dir", "probe", "--replay", "open.txt"}, "LEXIVO_SEED=4242 LEXIVO_TRACE=1");
    ASSERT_EQ(open.status, 0) << open.err;
    const std::regex line(R"re(^board button (\d+): (\d+) "(.*)" \(([\d.]+), ([\d.]+), ([\d.]+), ([\d.]+)\)$)re");
    std::map<long, std::pair<double, double>> at;
    std::map<long, std::string> text;
    for (const auto& l : splitLines(open.out)) {
        std::smatch m;
        if (!std::regex_match(l, m, line)) continue;
        const long code = std::stol(m[2]);
        at[code] = {std::stod(m[4]) + std::stod(m[6]) / 2, std::stod(m[5]) + std::stod(m[7]) / 2};
        text[code] = m[3];
    }
    ASSERT_EQ(at.size(), 16u) << open.out;

    auto tap = [&](long code) {
        return "tap " + std::to_string(at[code].first) + " " + std::to_string(at[code].second) + "\nwait 0.2\n";
    };
    std::string script = std::string(kOpenGame) + "wait 0.3\n" + tap(1) + tap(20);  // a wrong pair
    for (long k = 1; k <= 8; ++k) script += tap(k) + tap(10 * k);
    replay(script, "LEXIVO_SEED=4242");

    // A new folder: none of the eight words is in review, so the game grades none of them and
    // spends none of the day's new words.
    auto stats = statsWords();
    ASSERT_EQ(stats.size(), 8u);
    for (long k = 1; k <= 8; ++k) {
        SCOPED_TRACE(text[k]);
        ASSERT_TRUE(stats.count(text[k]));
        EXPECT_EQ(stats[text[k]]["state"], "new");
    }
    const auto rows = eventRows();
    ASSERT_EQ(rows.size(), 8u);
    for (const auto& row : rows) EXPECT_TRUE(row.ends_with("|match||0|0.0")) << row;
    EXPECT_EQ(statsJson()["reviewsToday"], 0);
}

TEST_F(ProgressEndToEnd, StatsWithoutAStoreAreZerosAndThePlotIsDrawn) {
    const ProcessResult empty = runLexivo({"--data-dir", "data", "stats", "--json"}, kNow);
    ASSERT_EQ(empty.status, 0) << empty.err;
    const auto stats = nlohmann::json::parse(empty.out);
    EXPECT_EQ(stats["wordsSeen"], 0);
    EXPECT_EQ(stats["words"].size(), 0u);
    EXPECT_FALSE(fs::exists(dir / "data" / "Documents" / "progress.sqlite")) << "a report creates nothing";

    const ProcessResult seeded = runLexivo({"--data-dir", "data", "stats", "--plot", "chart.png"}, kNow);
    ASSERT_EQ(seeded.status, 0) << seeded.err;
    const Canvas chart = png("chart.png");
    EXPECT_EQ(chart.width(), 1200);
    EXPECT_EQ(chart.height(), 600);

    const ProcessResult unwritable = runLexivo({"--data-dir", "data", "stats", "--plot", "no/such/folder/c.png"}, kNow);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("lexivo stats: cannot write no/such/folder/c.png: "), std::string::npos)
        << unwritable.err;
    EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos) << unwritable.err;
}

// A store written by another program may hold any text: characters that would turn a terminal
// line around (U+202E) or start a control sequence (U+009B) come out of --json as \u escapes,
// which read back as the same text.
TEST_F(ProgressEndToEnd, StatsJsonEscapesInvisibleControlsFromTheStore) {
    replay(std::string(kOpenQuiz) + "key return\nkey return\n", kQuizSeed);  // one word graded Again
    const auto store = dir / "data" / "Documents" / "progress.sqlite";
    ASSERT_EQ(std::system(("sqlite3 '" + store.string() +
                           "' \"INSERT INTO words (english, state, stability, difficulty, reviews, lapses)"
                           " VALUES ('evil' || char(0x202E) || 'txt' || char(0x9B) || '31m', 0, 0, 0, 0, 0)\"")
                              .c_str()),
              0);
    const ProcessResult result = runLexivo({"--data-dir", "data", "stats", "--json"}, kNow);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find("\xE2\x80\xAE"), std::string::npos) << "U+202E raw";
    EXPECT_EQ(result.out.find("\xC2\x9B"), std::string::npos) << "U+009B raw";
    EXPECT_NE(result.out.find("evil\\u202Etxt\\u009B31m"), std::string::npos) << result.out;
    const auto words = statsWords();
    EXPECT_EQ(words.count("evil\u202Etxt\u009B31m"), 1u);
}

}  // namespace

namespace {

class ReviewEndToEnd : public ProgressEndToEnd {
protected:
    // Opens the review with R, then turns and grades Good each of `cards` cards.
    static std::string reviewScript(int cards, const std::string& shot) {
        std::string script = "type r\nwait 0.5\n";
        for (int i = 0; i < cards; ++i) script += "key space\nwait 0.35\nkey 3\n";
        return script + "screenshot " + shot + "\n";
    }
    std::vector<std::string> reviewedWords() {
        const auto store = dir / "data" / "Documents" / "progress.sqlite";
        const std::string command = "sqlite3 -readonly '" + store.string() +
                                    "' \"SELECT english FROM events WHERE source = 'review' ORDER BY id\" > '" +
                                    (dir / "reviewed.out").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return splitLines(readFile(dir / "reviewed.out"));
    }
};

TEST_F(ReviewEndToEnd, TwentyNewWordsGradedGoodComeBackDueThreeDaysLaterBeforeNewOnes) {
    replay(reviewScript(20, "summary.png"), "LEXIVO_SEED=5");
    const auto first = reviewedWords();
    ASSERT_EQ(first.size(), 20u);
    const auto stats = statsJson();
    ASSERT_EQ(stats["words"].size(), 20u);
    for (const auto& word : stats["words"]) {
        EXPECT_NEAR(word["stability"].get<double>(), 2.3065, 5e-5);
        EXPECT_EQ(word["due"], "2026-12-16T10:00:00Z");
    }

    // Three days on, the same twenty are due and come first, before any new word.
    write("later.txt", reviewScript(21, "later.png"));
    const ProcessResult later =
        runLexivo({"--data-dir", "data", "--replay", "later.txt"}, "LEXIVO_SEED=5 LEXIVO_NOW=2026-12-17T10:00:00Z");
    ASSERT_EQ(later.status, 0) << later.err;
    const auto all = reviewedWords();
    ASSERT_EQ(all.size(), 41u);
    const std::set<std::string> due(first.begin(), first.end());
    EXPECT_EQ(std::set<std::string>(all.begin() + 20, all.begin() + 40), due);
    EXPECT_FALSE(due.count(all[40])) << "then a new word";
}

// Three words starred during a review; with "Starred words" chosen in the settings, the next
// launch's review brings exactly those three, and stats shows the stars and the words'
// frequency ranks.
TEST_F(ReviewEndToEnd, ThreeWordsStarredInAReviewAreExactlyTheNextStarredReview) {
    std::string script = "type r\nwait 0.5\n";
    for (int i = 0; i < 6; ++i) {
        if (i % 2 == 0) script += "key asterisk\n";  // the first, third and fifth card
        script += "key space\nwait 0.35\nkey 3\n";
    }
    replay(script + "screenshot first.png\n", "LEXIVO_SEED=5");
    const auto first = reviewedWords();
    ASSERT_EQ(first.size(), 6u);
    const std::set<std::string> starred{first[0], first[2], first[4]};

    auto stats = statsWords();
    for (const auto& english : first) {
        EXPECT_EQ(stats[english]["starred"], starred.contains(english)) << english;
        EXPECT_TRUE(stats[english]["rank"].is_number_integer()) << english;
    }
    EXPECT_EQ(stats["you"]["rank"], 1) << "a new learner starts with the most used words";

    // "Starred words" in the settings (the comma key opens them; › of What to study, once).
    replay("type ,\nwait 0.3\ntap 341 349\nscreenshot settings.png\nkey escape\nwait 0.5\n", "LEXIVO_SEED=5");
    EXPECT_NE(readFile(dir / "data" / "preferences.json").find("\"studyChoice\":\"starred\""), std::string::npos)
        << readFile(dir / "data" / "preferences.json");
    // Then a new launch reviews the starred words.
    write("again.txt", reviewScript(4, "again.png"));
    const ProcessResult again =
        runLexivo({"--data-dir", "data", "--replay", "again.txt"}, "LEXIVO_SEED=5 LEXIVO_NOW=2026-12-14T11:00:00Z");
    ASSERT_EQ(again.status, 0) << again.err;
    const auto all = reviewedWords();
    ASSERT_EQ(all.size(), 9u) << "three cards, and the fourth key press meets the summary";
    EXPECT_EQ(std::set<std::string>(all.begin() + 6, all.end()), starred);
}

// Type mode end to end. With new words shuffled and LEXIVO_SEED=10 the first new words are milk
// (leche), common (común) and song (canción): answered right (with its article), right but for
// the accent, and wrong, each suggested grade taken with Return. An hour later, in a new sitting, the failed
// word comes first.
TEST_F(ReviewEndToEnd, TypedAnswersGradeGoodHardAgainAndTheFailedWordOpensTheNextSittingOfTheDay) {
    fs::create_directories(dir / "data");
    write("data/preferences.json", R"({"newWordOrder":"shuffled"})");
    replay(
        "type r\nwait 0.5\n"
        "key tab\n"  // Type mode, kept as the preference
        "type la leche\nkey return\nwait 0.4\nkey return\n"
        "type comun\nkey return\nwait 0.4\nkey return\n"
        "type cansion\nkey return\nwait 0.4\nkey return\n"
        "key escape\nwait 0.5\n",
        "LEXIVO_SEED=10");
    EXPECT_EQ(eventRows(), (std::vector<std::string>{"milk|review|3|1|2.3065", "common|review|2|1|1.2931",
                                                     "song|review|1|1|0.212"}));
    auto words = statsWords();
    EXPECT_NEAR(words["milk"]["stability"].get<double>(), 2.3065, 5e-5);
    EXPECT_NEAR(words["common"]["stability"].get<double>(), 1.2931, 5e-5);
    // Again on a new word, as the scheduling facts give it: S0(1), D0(1), due the next day.
    EXPECT_NEAR(words["song"]["stability"].get<double>(), 0.212, 5e-5);
    EXPECT_NEAR(words["song"]["difficulty"].get<double>(), 6.4133, 5e-5);
    EXPECT_EQ(words["song"]["due"], "2026-12-15T10:00:00Z");

    // An hour later: a new sitting, still in Type mode, opens with song.
    write("later.txt",
          "type r\nwait 0.5\n"
          "type la canci\u00f3n\nkey return\nwait 0.4\nkey return\n"
          "key escape\nwait 0.5\n");
    const ProcessResult later =
        runLexivo({"--data-dir", "data", "--replay", "later.txt"}, "LEXIVO_SEED=10 LEXIVO_NOW=2026-12-14T11:00:00Z");
    ASSERT_EQ(later.status, 0) << later.err;
    const auto rows = eventRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].rfind("song|review|3|", 0), 0u) << rows[3];
}

// A teacher's marking end to end: four starred words typed in the review (you, know, home,
// house, the most used first): "tu" for tú is another word, "conocer" another translation of
// know, "casa" the noun without its article, "el casa" with the wrong one; the two failed words
// come back at the end, answered "tú" and "la casa".
TEST_F(ReviewEndToEnd, TypedAnswersAreMarkedForTheirArticlesTranslationsAndAccents) {
    fs::create_directories(dir / "data");
    write("data/preferences.json", R"({"studyChoice":"starred","reviewMode":"type"})");
    std::string stars;
    const char* starred[] = {"house", "home", "know", "you"};
    for (std::size_t i = 0; i < 4; ++i)
        stars += std::string(i ? "," : "") + R"({"id":"0000000000000000000000000000000)" + std::to_string(i + 1) +
                 R"(","device":"00000000000000000000000000000001","english":")" + starred[i] +
                 R"(","time":1797000000,"starred":true})";
    write("stars.json", R"({"format":"lexivo-history","version":1,"events":[],"words":[],"stars":[)" + stars + "]}");
    const ProcessResult imported = runLexivo({"--data-dir", "data", "import", "--json", "stars.json"}, kNow);
    ASSERT_EQ(imported.status, 0) << imported.err;

    std::string script = "type r\nwait 0.5\n";
    for (const char* typed : {"tu", "conocer", "casa", "el casa", "t\u00fa", "la casa"})
        script += std::string("type ") + typed + "\nkey return\nwait 0.4\nkey return\n";
    replay(script + "key escape\nwait 0.5\n", "LEXIVO_SEED=1");
    std::vector<std::string> graded;
    for (const auto& row : eventRows()) graded.push_back(row.substr(0, row.find("|", row.find("|") + 1) + 2));
    EXPECT_EQ(graded, (std::vector<std::string>{"you|review|1", "know|review|3", "home|review|2", "house|review|1",
                                                "you|review|3", "house|review|3"}));
    // As stats gives them: know Good and home Hard at their first grade.
    auto words = statsWords();
    EXPECT_NEAR(words["know"]["stability"].get<double>(), 2.3065, 5e-5);
    EXPECT_NEAR(words["home"]["stability"].get<double>(), 1.2931, 5e-5);
    EXPECT_EQ(words["you"]["lapses"], 0);
}

// Grammar tables that cannot be read cost the review its articles and nothing else: the noun
// typed bare is right as before, and `lexivo word` says why it cannot give a card.
TEST_F(ReviewEndToEnd, WithoutReadableGrammarTablesTheReviewGoesOnWithoutArticles) {
    const char* resources = std::getenv("LEXIVO_RESOURCE_DIR");
    ASSERT_NE(resources, nullptr);
    fs::copy(resources, dir / "res", fs::copy_options::recursive);
    std::ofstream(dir / "res" / "grammar" / "accents.tsv", std::ios::app) << "a line without its end";
    const std::string env = "LEXIVO_RESOURCE_DIR=" + (dir / "res").string();
    fs::create_directories(dir / "data");
    write("data/preferences.json", R"({"newWordOrder":"shuffled","reviewMode":"type"})");
    replay("type r\nwait 0.5\ntype leche\nkey return\nwait 0.4\nkey return\nkey escape\nwait 0.5\n",
           "LEXIVO_SEED=10 " + env);
    EXPECT_EQ(eventRows(), (std::vector<std::string>{"milk|review|3|1|2.3065"}));
    const ProcessResult word = runLexivo({"--data-dir", "data", "word", "agua"}, env);
    EXPECT_EQ(word.status, 1);
    EXPECT_NE(word.err.find("accents.tsv ends in the middle of a line"), std::string::npos) << word.err;
}

// The settings panel's rows on a 375 x 667 phone: the new words stepper's minus button.
constexpr const char* kNewWordsMinus = "tap 237 99\n";

TEST_F(ReviewEndToEnd, NewWordsADaySetInTheSettingsHoldAfterARelaunch) {
    std::string settings = "type ,\nwait 0.3\n";
    for (int i = 0; i < 3; ++i) settings += kNewWordsMinus;  // 20 -> 5
    replay(settings + "key escape\nwait 0.5\n", "LEXIVO_SEED=5");
    EXPECT_NE(readFile(dir / "data" / "preferences.json").find("\"newWordsPerDay\":5"), std::string::npos)
        << readFile(dir / "data" / "preferences.json");

    replay(reviewScript(6, "five.png"), "LEXIVO_SEED=5");
    EXPECT_EQ(reviewedWords().size(), 5u) << "the next launch brings five new words";
}

// The desired retention lowered in the settings (ten taps on its minus, the last row) folds
// every word again: the due dates of stats follow, and so does its forecast.
TEST_F(ReviewEndToEnd, ARetentionLoweredInTheSettingsMovesEveryDueDateAndTheForecast) {
    replay(reviewScript(5, "five.png"), "LEXIVO_SEED=5");
    const auto before = statsJson();
    ASSERT_EQ(before["forecast"].size(), 30u);
    EXPECT_EQ(before["forecast"][0]["date"], "2026-12-14");
    EXPECT_EQ(before["forecast"][2], (nlohmann::json{{"date", "2026-12-16"}, {"due", 5}}));
    EXPECT_EQ(before["desiredRetention"], 0.9);

    std::string settings = "type ,\nwait 0.3\n";
    for (int i = 0; i < 10; ++i) settings += "tap 237 578\n";
    replay(settings + "wait 0.5\nkey escape\nwait 0.5\n", "LEXIVO_SEED=5");
    EXPECT_NE(readFile(dir / "data" / "preferences.json").find("\"desiredRetention\":\"0.80\""), std::string::npos)
        << readFile(dir / "data" / "preferences.json");
    const auto after = statsJson();
    EXPECT_EQ(after["desiredRetention"], 0.8);
    ASSERT_EQ(after["words"].size(), 5u);
    for (const auto& word : after["words"]) {
        EXPECT_NEAR(word["stability"].get<double>(), 2.3065, 5e-5) << "the history's, whatever the retention";
        EXPECT_EQ(word["due"], "2026-12-22T10:00:00Z");
    }
    EXPECT_EQ(after["forecast"][2]["due"], 0);
    EXPECT_EQ(after["forecast"][8], (nlohmann::json{{"date", "2026-12-22"}, {"due", 5}}));
}

// A store left by the previous version (its days counted in 24-hour periods, no model kept)
// is folded again when first opened, its events as they were.
TEST_F(ReviewEndToEnd, AStoreOfThePreviousVersionIsFoldedAgainWithItsEventsKept) {
    replay(reviewScript(5, "five.png"), "LEXIVO_SEED=5");
    const auto rows = eventRows();
    const auto store = dir / "data" / "Documents" / "progress.sqlite";
    ASSERT_EQ(std::system(("sqlite3 '" + store.string() +
                           "' \"DROP TABLE memory_model; PRAGMA user_version=6;"
                           " UPDATE words SET stability = 9, due = 0; UPDATE events SET stability = 9\"")
                              .c_str()),
              0);
    const auto stats = statsJson();  // held: a loop over a temporary's member reads freed memory
    ASSERT_FALSE(stats["words"].empty());
    for (const auto& word : stats["words"]) {
        EXPECT_NEAR(word["stability"].get<double>(), 2.3065, 5e-5);
        EXPECT_EQ(word["due"], "2026-12-16T10:00:00Z");
    }
    EXPECT_EQ(eventRows(), rows);
}

TEST_F(ReviewEndToEnd, AGradeUndoneIsKeptMarkedAndLeftOutOfStats) {
    replay(
        "type r\nwait 0.5\nkey space\nwait 0.35\nkey 3\nkey space\nwait 0.35\nkey 1\nkey u\nkey undo\n"
        "key space\nwait 0.35\nkey 4\n",
        "LEXIVO_SEED=5");
    const auto store = dir / "data" / "Documents" / "progress.sqlite";
    const std::string command = "sqlite3 -readonly '" + store.string() +
                                "' \"SELECT grade, undone FROM events ORDER BY id\" > '" +
                                (dir / "undone.out").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(splitLines(readFile(dir / "undone.out")), (std::vector<std::string>{"3|1", "1|1", "4|0"}));
    const auto stats = statsJson();
    EXPECT_EQ(stats["reviewsToday"], 1);
    ASSERT_EQ(stats["words"].size(), 1u) << "the words whose grades were all taken back are as before";
    EXPECT_NEAR(stats["words"][0]["stability"].get<double>(), 8.2956, 5e-5);
}

// A store that cannot be written (its file's place taken by a folder): the review says so in
// red above the card and the progress card says so too.
// The grade is not lost either: it waits in the journal beside the store, the run's exit status
// says it was not written, and the next launch that can open the store takes it in.
TEST_F(ReviewEndToEnd, AProgressStoreThatCannotBeWrittenIsSaidOnScreen) {
    const fs::path store = dir / "data" / "Documents" / "progress.sqlite";
    fs::create_directories(store);
    write("script.txt",
          "type r\nwait 0.5\nkey space\nwait 0.35\nkey 3\nwait 0.1\nscreenshot review.png\nkey escape\n"
          "wait 0.5\nscreenshot main.png\n");
    const ProcessResult run =
        runLexivo({"--data-dir", "data", "--replay", "script.txt"}, std::string("LEXIVO_SEED=5 ") + kNow);
    EXPECT_EQ(run.status, 1) << "not written: not a success";
    EXPECT_NE(run.err.find("1 answer could not be written to " + store.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("they are kept in " + store.string() + ".journal"), std::string::npos) << run.err;
    fs::remove(store);
    EXPECT_EQ(statsJson()["notYetWritten"], 1) << "stats says what waits";
    EXPECT_EQ(runLexivo({"--data-dir", "data", "--screenshot", "next.png"}, kNow).status, 0);
    EXPECT_FALSE(fs::exists(store.string() + ".journal")) << "taken in";
    const auto stats = statsJson();
    EXPECT_EQ(stats["reviewsToday"], 1);
    EXPECT_EQ(stats["notYetWritten"], 0);
    auto redIn = [&](const std::string& shot, double top, double bottom) {
        const Canvas canvas = png(shot);
        const double scale = static_cast<double>(canvas.width()) / 375;
        int red = 0;
        for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale); ++y)
            for (int x = 0; x < canvas.width(); ++x) red += wrongRed(canvas.pixel(x, y));
        return red;
    };
    EXPECT_GT(redIn("review.png", 50, 72), 30) << "the warning line above the card";
    EXPECT_GT(redIn("main.png", 30, 140), 30) << "the progress card";
}

// Three days after twenty new words: all twenty are today's, drawn as today's bar (orange, at the
// left of the right-hand chart), and one count reads in the singular.
TEST_F(ReviewEndToEnd, StatsSayOneReviewInTheSingularAndThePlotDrawsTodaysBar) {
    std::string script = "type r\nwait 0.5\nkey space\nwait 0.35\nkey 1\n";  // Again: one retention review
    for (int i = 0; i < 20; ++i) script += "key space\nwait 0.35\nkey 3\n";
    replay(script, "LEXIVO_SEED=5");
    const ProcessResult stats =
        runLexivo({"--data-dir", "data", "stats", "--plot", "chart.png"}, "LEXIVO_NOW=2026-12-17T10:00:00Z");
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_NE(stats.out.find("of 1 review  ("), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("Due today        20\n"), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("Held back        0 "), std::string::npos) << stats.out;
    const Canvas chart = png("chart.png");
    int orange = 0;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = chart.width() / 2; x < chart.width() * 5 / 8; ++x) {
            const Pixel p = chart.pixel(x, y);
            orange += p.r > 200 && p.g > 100 && p.g < 140 && p.b < 80;
        }
    EXPECT_GT(orange, 500) << "today's bar";
}

}  // namespace
