// The verb drill end to end with the real lexivo binary: a learner who has reviewed "have"
// (tener) and "speak" (hablar) opens the drill with V, answers one form right, one of another
// tense and one without its accent; `stats --json` lists the three items with the memories of
// Good, Again and Hard, the history keeps the grades, a sitting an hour later asks the failed
// one first, and a sync through a folder, or the history exported and merged, gives another
// store the same items and memories.
#include "tests/e2e/LexivoProcess.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

using namespace lexivo::e2e;

namespace {

constexpr const char* kNow = "LEXIVO_NOW=2026-12-14T10:00:00Z LEXIVO_SEED=10";
constexpr const char* kHourLater = "LEXIVO_NOW=2026-12-14T11:00:00Z LEXIVO_SEED=10";

// "have" and "speak" reviewed (Good) two days before.
constexpr const char* kHistory = R"({"format":"lexivo-history","version":1,"events":[
{"id":"00000000000000000000000000000001","device":"0000000000000000000000000000000a","english":"have",
 "time":1797076800,"source":"review","grade":3,"undone":false},
{"id":"00000000000000000000000000000002","device":"0000000000000000000000000000000a","english":"speak",
 "time":1797076800,"source":"review","grade":3,"undone":false}],"stars":[],"words":[]})";

// With this seed the drill asks tener: ellos in the presente (tienen), nosotros in the
// pretérito (answered with the presente's tenemos), yo in the imperfecto (tenía, typed tenia).
constexpr const char* kSitting = R"(type v
wait 0.5
type tienen
key return
wait 0.4
key return
type tenemos
key return
wait 0.4
key return
type tenia
key return
wait 0.4
key return
key escape
wait 0.5
)";

class VerbDrillEndToEnd : public LexivoProcessTest {
protected:
    void SetUp() override {
        LexivoProcessTest::SetUp();
        write("history.json", kHistory);
        const ProcessResult imported = runLexivo({"--data-dir", "data", "import", "--json", "history.json"}, kNow);
        ASSERT_EQ(imported.status, 0) << imported.err;
    }

    void replay(const std::string& script, const char* env, const std::string& data = "data") {
        write("script.txt", script);
        const ProcessResult result = runLexivo({"--data-dir", data, "--replay", "script.txt"}, env);
        ASSERT_EQ(result.status, 0) << result.err;
    }

    nlohmann::json json(const std::vector<std::string>& args, const char* env = kNow) {
        const ProcessResult result = runLexivo(args, env);
        EXPECT_EQ(result.status, 0) << result.err;
        auto parsed = nlohmann::json::parse(result.out, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << result.out;
        return parsed;
    }

    // "verb tense" -> the item in `stats --json`
    std::map<std::string, nlohmann::json> verbForms(const std::string& data = "data") {
        std::map<std::string, nlohmann::json> items;
        const auto stats = json({"--data-dir", data, "stats", "--json"});
        for (const auto& item : stats["verbForms"])
            items[item["verb"].get<std::string>() + " " + item["tense"].get<std::string>()] = item;
        return items;
    }

    // The grades of the drill's events in the history, oldest first.
    std::vector<std::pair<std::string, int>> drillGrades() {
        const ProcessResult result = runLexivo({"--data-dir", "data", "export", "--json", "history-out.json"}, kNow);
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::pair<std::string, int>> grades;
        const auto history = nlohmann::json::parse(readFile(dir / "history-out.json"), nullptr, false);
        for (const auto& event : history["events"])
            if (event["source"] == "verbs" && !event["undone"].get<bool>())
                grades.emplace_back(event["english"].get<std::string>(), event["grade"].get<int>());
        return grades;
    }
};

TEST_F(VerbDrillEndToEnd, GradesOfTheDrillAreKeptScheduledAskedAgainAndSynced) {
    replay(kSitting, kNow);
    const auto items = verbForms();
    ASSERT_EQ(items.size(), 3u);
    // The first grade's stabilities: Good 2.3065, Again 0.212, Hard 1.2931.
    EXPECT_DOUBLE_EQ(items.at("tener presente")["stability"].get<double>(), 2.3065);
    EXPECT_DOUBLE_EQ(items.at("tener pretérito")["stability"].get<double>(), 0.212);
    EXPECT_DOUBLE_EQ(items.at("tener imperfecto")["stability"].get<double>(), 1.2931);
    for (const auto& [name, item] : items) EXPECT_EQ(item["reviews"], 1) << name;
    const auto stats = json({"--data-dir", "data", "stats", "--json"});
    EXPECT_EQ(stats["inReview"], 2);  // the words alone
    EXPECT_EQ(stats["verbFormsInReview"], 3);
    EXPECT_EQ(stats["reviewsToday"], 3);

    const std::string sep = "\x1F";
    using Graded = std::vector<std::pair<std::string, int>>;
    // All three in the same second, where the history's order is the events' ids'.
    Graded graded = drillGrades();
    std::sort(graded.begin(), graded.end());
    EXPECT_EQ(
        graded,
        (Graded{{"tener" + sep + "imperfecto", 2}, {"tener" + sep + "presente", 3}, {"tener" + sep + "pretérito", 1}}));

    // An hour later the failed form comes first, whatever person it asks.
    replay("type v\nwait 0.5\ntype x\nkey return\nwait 0.4\nkey 1\nkey escape\nwait 0.5\n", kHourLater);
    const Graded later = drillGrades();
    ASSERT_EQ(later.size(), 4u);
    EXPECT_EQ(later.back(), (std::pair<std::string, int>{"tener" + sep + "pretérito", 1}));

    fs::create_directories(dir / "shared");
    for (const char* data : {"data", "other", "data"}) {
        const ProcessResult synced = runLexivo({"--data-dir", data, "sync", "--folder", "shared"}, kHourLater);
        ASSERT_EQ(synced.status, 0) << synced.err;
    }
    const auto mine = verbForms("data"), theirs = verbForms("other");
    EXPECT_EQ(theirs, mine);

    // The history exported and merged into a new folder brings them too.
    const ProcessResult merged = runLexivo({"--data-dir", "third", "import", "--json", "history-out.json"}, kNow);
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(verbForms("third"), mine);
}

}  // namespace
