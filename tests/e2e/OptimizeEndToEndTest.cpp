// `lexivo optimize` with the real binary on a simulated year of study: --evaluate reports the
// parameters in use, a fit is kept and the words' schedules follow it (stats), the history
// exported and imported into a fresh folder schedules the same there, a second fit that finds
// nothing better keeps what is in use, a short history says how many more reviews a fit needs, and
// a store that cannot be read is said and left alone.
#include "tests/e2e/LexivoProcess.h"

#include <nlohmann/json.hpp>

#include <map>

#include "storage/ProgressStore.h"
#include "study/CatalogueWords.h"
#include "study/FsrsScheduler.h"
#include "tools/fit-learners/SimulatedReviews.h"

using namespace lexivo::e2e;

namespace {

constexpr const char* kNow = "LEXIVO_NOW=2026-12-14T10:00:00Z TZ=UTC0";

class OptimizeEndToEnd : public LexivoProcessTest {
protected:
    // The simulated learner's first `count` reviews (0: all), on catalogue words, in `data`.
    void study(const std::string& data, std::size_t count = 0) {
        const auto words = lexivo::catalogueEnglishWords();
        std::vector<lexivo::StudyEvent> events;
        for (const auto& r : lexivo::simulateReviews(lexivo::kFitLearners[0])) {
            if (count > 0 && events.size() == count) break;
            events.push_back(
                {words[std::stoul(r.english) % words.size()], r.time, lexivo::StudySource::Review, r.grade});
        }
        fs::create_directories(dir / data / "Documents");
        auto store = lexivo::ProgressStore::open(dir / data / "Documents" / lexivo::ProgressStore::kFileName);
        ASSERT_TRUE(store) << store.error().message;
        ASSERT_TRUE((*store)->recordAll(events));
    }
    nlohmann::json json(const std::string& data, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data});
        const auto result = runLexivo(args, kNow);
        EXPECT_EQ(result.status, 0) << result.err;
        return nlohmann::json::parse(result.out, nullptr, false);
    }
    // word -> (stability, due) as `stats --json` gives them.
    std::map<std::string, std::pair<double, std::string>> schedules(const std::string& data) {
        std::map<std::string, std::pair<double, std::string>> byWord;
        const auto report = json(data, {"stats", "--json"});
        EXPECT_TRUE(report.contains("words")) << report.dump().substr(0, 300);
        for (const auto& w : report["words"])
            if (w["due"].is_string()) byWord[w["english"]] = {w["stability"], w["due"]};
        return byWord;
    }
};

TEST_F(OptimizeEndToEnd, AKeptFitSchedulesTheWordsHereAndWhereTheHistoryGoes) {
    study("a");
    const auto before = schedules("a");
    const auto evaluated = json("a", {"optimize", "--evaluate", "--json"});
    ASSERT_FALSE(evaluated.is_discarded());
    EXPECT_GT(evaluated["items"].get<int>(), 10000);
    EXPECT_EQ(evaluated["current"]["parameters"].get<lexivo::FsrsWeights>(), lexivo::FsrsScheduler::kDefaultWeights);

    const auto fit = json("a", {"optimize", "--json"});
    ASSERT_FALSE(fit.is_discarded());
    EXPECT_TRUE(fit["kept"].get<bool>());
    EXPECT_EQ(fit["reviews"], evaluated["reviews"]);
    EXPECT_LT(fit["after"]["logLoss"].get<double>(), fit["before"]["logLoss"].get<double>());
    EXPECT_NE(fit["after"]["parameters"].get<lexivo::FsrsWeights>(), lexivo::FsrsScheduler::kDefaultWeights);
    const auto after = schedules("a");
    ASSERT_EQ(after.size(), before.size());
    int moved = 0;
    for (const auto& [english, schedule] : after) moved += schedule != before.at(english);
    EXPECT_GT(moved, static_cast<int>(after.size()) / 2) << "the schedules follow the fitted parameters";

    // The parameters go with the history: a fresh folder that imports it schedules the same.
    ASSERT_EQ(runLexivo({"--data-dir", "a", "export", "--json", "history.json"}, kNow).status, 0);
    const auto imported = runLexivo({"--data-dir", "b", "import", "--json", "history.json"}, kNow);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("1 memory model choice(s)"), std::string::npos) << imported.out;
    EXPECT_EQ(schedules("b"), after);

    // A fit again finds nothing better than what is in use now, and keeps it.
    const auto again = runLexivo({"--data-dir", "a", "optimize"}, kNow);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("log loss "), std::string::npos) << again.out;
    EXPECT_NE(again.out.find(" → "), std::string::npos) << again.out;
}

TEST_F(OptimizeEndToEnd, AShortHistoryKeepsTheDefaultsAndSaysHowManyMoreReviews) {
    study("a", 300);
    const auto result = runLexivo({"--data-dir", "a", "optimize"}, kNow);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("the fit needs 400"), std::string::npos) << result.out;
    const auto fit = json("a", {"optimize", "--json"});
    EXPECT_FALSE(fit["kept"].get<bool>());
    EXPECT_GT(fit["reviewsNeeded"].get<int>(), 0);
    EXPECT_EQ(fit["after"]["parameters"].get<lexivo::FsrsWeights>(), lexivo::FsrsScheduler::kDefaultWeights);
    // No store at all: nothing to fit, said the same way.
    EXPECT_NE(runLexivo({"--data-dir", "empty", "optimize"}, kNow).out.find("0 items from 0 reviews"),
              std::string::npos);
}

TEST_F(OptimizeEndToEnd, AStoreThatCannotBeReadIsSaidAndLeftAsItWas) {
    const std::string junk(8192, 'x');
    fs::create_directories(dir / "bad" / "Documents");
    write("bad/Documents/progress.sqlite", junk);
    const auto result = runLexivo({"--data-dir", "bad", "optimize"}, kNow);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("lexivo optimize: cannot read the progress store"), std::string::npos) << result.err;
    EXPECT_TRUE(readFile(dir / "bad" / "Documents" / "progress.sqlite") == junk) << "the file was changed";
}

}  // namespace
