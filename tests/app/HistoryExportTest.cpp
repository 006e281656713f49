// The streamed export of a long history reads back as the whole document built in memory did,
// field for field: every event (padded to a long history, undone ones and seen ones among
// them), every star mark, every own word and the memory model's choices. A history whose form
// comes first is read in one pass, handed over as it is read; one whose events come first in
// two, nothing handed over when the first finds a fault.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

#include "app/HistoryJson.h"
#include "storage/ProgressStore.h"
#include "storage/SyncLedger.h"
#include "tests/storage/StoreFixture.h"
#include "tools/progress-seed/HistoryPadding.h"

namespace lexivo {
namespace {

TEST(HistoryExport, AStreamedHistoryEqualsTheWholeDocumentFieldForField) {
    storetest::TempDir dir;
    const auto file = dir.path() / ProgressStore::kFileName;
    const WallTime noon = wallTimeFromUnix(1797242400);
    {
        auto store = storetest::openProgressStore(file);
        ASSERT_TRUE(store->recordAll({{"house", noon, StudySource::Review, Grade::Good},
                                      {"cat", noon, StudySource::Review, Grade::Again},
                                      {"cat", noon + std::chrono::minutes(1), StudySource::Flash, std::nullopt},
                                      {"dog", noon, StudySource::Review, Grade::Hard}}));
        ASSERT_TRUE(store->record({"dog", noon, StudySource::Review, std::nullopt, true}));  // undone
        ASSERT_TRUE(store->setStarred("house", true, noon));
        ASSERT_TRUE(store->setStarred("cat", true, noon));
        ASSERT_TRUE(store->setStarred("cat", false, noon + std::chrono::hours(1)));
        ASSERT_TRUE(SyncLedger(*store).addOwnWords({{"ownword", "palabrita \"con\" comillas", true}}, noon));
        FsrsWeights fitted = FsrsScheduler::kDefaultWeights;
        fitted[0] = 0.5;
        ASSERT_TRUE(store->keepFit({noon, 5214, fitted}));
    }
    padHistory(file, 150000);

    auto store = storetest::openProgressStore(file);
    SyncLedger ledger(*store);
    std::vector<DeviceFit> fits;
    for (auto& [fit, device] : store->allFits()) fits.push_back({fit, device});
    const nlohmann::json whole =
        historyJson(ledger.allEvents().value(), ledger.allMarks().value(), ledger.allOwnWords().value(), fits);
    std::string streamed;
    writeHistoryJson([&ledger](const auto& take) { ASSERT_TRUE(ledger.forEachEvent(take)); }, ledger.allMarks().value(),
                     ledger.allOwnWords().value(), fits, [&streamed](std::string_view text) { streamed.append(text); });
    const auto read = nlohmann::json::parse(streamed, nullptr, false);
    ASSERT_FALSE(read.is_discarded());
    ASSERT_GE(read["events"].size(), 150000u);
    EXPECT_EQ(read["stars"].size(), 3u);
    EXPECT_EQ(read["words"].size(), 1u);
    EXPECT_EQ(read["fits"].size(), 1u);
    EXPECT_TRUE(read == whole) << "the first difference: " << nlohmann::json::diff(whole, read).dump().substr(0, 500);

    // An empty store writes an empty history that reads as one.
    std::string empty;
    writeHistoryJson([](const auto&) {}, {}, {}, {}, [&empty](std::string_view text) { empty.append(text); });
    EXPECT_EQ(nlohmann::json::parse(empty), historyJson({}, {}, {}));
}

// A history of `count` reviews of "house", a second apart, with its form and own words before
// its events (as the export writes them) or after them, and `tail` before its closing brace.
std::string historyText(int count, bool formFirst, const std::string& tail = "") {
    const std::string form = R"("format": "lexivo-history", "version": 1, "words": [])";
    std::string events = R"("events": [)";
    char id[40];
    for (int i = 0; i < count; ++i) {
        std::snprintf(id, sizeof id, "%032x", i + 1);
        events += std::string(i == 0 ? "" : ",") + R"({"id": ")" + id +
                  R"(", "device": "0123456789abcdef0123456789abcdef", "english": "house", "time": )" +
                  std::to_string(1797242400 + i) + R"(, "source": "review", "grade": 3, "undone": false})";
    }
    events += "]";
    std::string text = "{";
    text.append(formFirst ? form : events).append(", ").append(formFirst ? events : form);
    return text.append(tail).append("}");
}

struct Streamed {
    int handed = 0;      // events handed over, all told
    int handedKept = 0;  // of them, since the last drop
    int drops = 0;
    std::string problem;
};

Streamed streamText(const std::string& text) {
    storetest::TempDir dir;
    const auto file = dir.path() / "history.json";
    std::ofstream(file) << text;
    Streamed streamed;
    const HistoryStreamed read = streamHistoryJson(
        file, [](std::vector<OwnWordMark>&&) {},
        [&streamed](std::vector<SyncedEvent>&& events, std::vector<StarMark>&&) {
            streamed.handed += static_cast<int>(events.size());
            streamed.handedKept += static_cast<int>(events.size());
        },
        [&streamed] {
            ++streamed.drops;
            streamed.handedKept = 0;
        });
    streamed.problem = read.problem;
    return streamed;
}

TEST(HistoryStream, AFormFirstHistoryIsHandedOverAsItIsReadAndAFaultLaterIsStillFound) {
    constexpr int kEvents = 3 * static_cast<int>(kHistoryBatch);
    const std::string whole = historyText(kEvents, true);
    const std::string cut = whole.substr(0, whole.size() / 2);  // broken off halfway through its events
    struct Case {
        const char* what;
        std::string text;
        int handed;      // before the problem was found, or all
        int handedKept;  // what the caller keeps when there is no problem
        int drops;
        std::string problem;  // its start
    };
    const std::string broken = "is not JSON (it breaks off at byte ";
    std::string noWords = whole;  // the form first, but no own words before the events
    noWords.erase(noWords.find(R"(, "words": [])"), 14);
    const std::string unclosed = R"(, "stars": [)";
    const Case cases[] = {
        {"form first, whole: one pass", whole, kEvents, kEvents, 0, ""},
        {"events first, whole: two passes, the same events", historyText(kEvents, false), kEvents, kEvents, 0, ""},
        {"form first, broken halfway: batches handed over, then the fault", cut, -1, -1, 0, broken},
        {"events first, broken after them: nothing handed over", historyText(kEvents, false, unclosed), 0, 0, 0,
         broken},
        {"no own words before the events, broken after them: two passes",
         noWords.substr(0, noWords.size() - 1) + unclosed + "}", 0, 0, 0, broken},
        {"form first, a form key again after the events: dropped, read again in two passes",
         historyText(kEvents, true, R"(, "format": "other")"), kEvents, 0, 1,
         ": not a Lexivo history (no \"format\": \"lexivo-history\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Streamed streamed = streamText(c.text);
        if (c.problem.empty()) EXPECT_EQ(streamed.problem, "");
        else EXPECT_TRUE(streamed.problem.starts_with(c.problem)) << streamed.problem;
        EXPECT_EQ(streamed.drops, c.drops);
        if (c.handed >= 0) {
            EXPECT_EQ(streamed.handed, c.handed);
            EXPECT_EQ(streamed.handedKept, c.handedKept);
        } else {
            EXPECT_GE(streamed.handed, static_cast<int>(kHistoryBatch));
            EXPECT_LT(streamed.handed, kEvents);
        }
    }
}

}  // namespace
}  // namespace lexivo
