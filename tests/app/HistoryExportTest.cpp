// The streamed export of a long history reads back as the whole document built in memory did,
// field for field: every event (padded to a long history, undone ones and seen ones among
// them), every star mark, every own word and the memory model's choices.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

}  // namespace
}  // namespace lexivo
