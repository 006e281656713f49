// The memory model's parameters travel through the sync folder: a fit kept on one machine is
// in its log, and another machine that syncs keeps it and folds its words with it, so both
// schedule alike; an older choice does not win over a newer one, a log read again brings
// nothing twice, a lost log gets the choices again, and a line out of bounds is refused.

#include <gtest/gtest.h>

#include "storage/DeviceLog.h"
#include "storage/FolderSync.h"
#include "storage/ProgressStore.h"
#include "study/WallClock.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using storetest::TempDir;

WallTime at(const char* utc) { return *parseUtcTime(utc); }

FsrsWeights fitted(double good) {
    FsrsWeights w = FsrsScheduler::kDefaultWeights;
    w[2] = good;
    return w;
}

class FitSyncTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder()); }
    std::filesystem::path folder() const { return dir_.path() / "shared"; }
    std::unique_ptr<ProgressStore> store(const char* name) {
        return storetest::openProgressStore(dir_.path() / (std::string(name) + ".sqlite"));
    }
    SyncReport sync(ProgressStore& s) {
        const auto report = FolderSync(s, folder()).run();
        EXPECT_FALSE(report.problem) << *report.problem;
        return report;
    }
    TempDir dir_;
};

TEST_F(FitSyncTest, AFitKeptOnOneMachineSchedulesTheOtherAlike) {
    auto first = store("first");
    auto second = store("second");
    for (auto* s : {first.get(), second.get()})
        ASSERT_TRUE(s->record({"cat", at("2027-01-01T10:00:00Z"), StudySource::Review, Grade::Good}));
    const KeptFit fit{at("2027-01-04T10:00:00Z"), 5214, fitted(7.5)};
    ASSERT_TRUE(first->keepFit(fit));
    sync(*first);

    const SyncReport report = sync(*second);
    EXPECT_EQ(report.fits, 1);
    ASSERT_TRUE(report.newWeights);
    EXPECT_EQ(*report.newWeights, fit.weights);
    EXPECT_EQ(second->latestFit(), fit);
    EXPECT_EQ(second->memoryModel().weights, fit.weights);
    EXPECT_DOUBLE_EQ(second->word("cat")->stability, 7.5);

    // Read again from its start, the log brings nothing new.
    auto third = store("third");
    sync(*third);
    EXPECT_EQ(sync(*third).fits, 0);
}

TEST_F(FitSyncTest, TheNewestChoiceWinsWhereverItWasMade) {
    auto first = store("first");
    auto second = store("second");
    ASSERT_TRUE(second->keepFit({at("2027-01-05T10:00:00Z"), 0, FsrsScheduler::kDefaultWeights}));
    ASSERT_TRUE(first->keepFit({at("2027-01-04T10:00:00Z"), 5214, fitted(7.5)}));
    sync(*first);
    const SyncReport report = sync(*second);
    EXPECT_EQ(report.fits, 1);
    EXPECT_FALSE(report.newWeights);
    EXPECT_TRUE(second->latestFit()->isDefault());
    sync(*first);
    EXPECT_TRUE(first->latestFit()->isDefault());
    EXPECT_EQ(first->memoryModel().weights, FsrsScheduler::kDefaultWeights);
}

TEST_F(FitSyncTest, ALostLogGetsTheChoicesAgain) {
    auto first = store("first");
    ASSERT_TRUE(first->keepFit({at("2027-01-04T10:00:00Z"), 5214, fitted(7.5)}));
    sync(*first);
    const auto log = folder() / deviceLogName(first->deviceId());
    std::filesystem::remove(log);
    sync(*first);
    auto second = store("second");
    EXPECT_EQ(sync(*second).fits, 1);
}

TEST_F(FitSyncTest, ALineOfParametersOutOfBoundsIsRefusedAndADamagedOneSetAside) {
    const auto known = [](std::string_view) { return true; };
    const std::string good = encodeLogLine(KeptFit{at("2027-01-04T10:00:00Z"), 12, fitted(7.5)});
    const auto decoded = decodeLogLine(good.substr(0, good.size() - 1), known);
    ASSERT_EQ(decoded.kind, DecodedLogLine::Kind::Fit);
    EXPECT_EQ(decoded.fit, (KeptFit{at("2027-01-04T10:00:00Z"), 12, fitted(7.5)}));

    const std::string wild = encodeLogLine(KeptFit{at("2027-01-04T10:00:00Z"), 12, fitted(500)});
    EXPECT_EQ(decodeLogLine(wild.substr(0, wild.size() - 1), known).kind, DecodedLogLine::Kind::Refused);
    std::string flipped = good.substr(0, good.size() - 1);
    flipped[4] ^= 1;
    EXPECT_EQ(decodeLogLine(flipped, known).kind, DecodedLogLine::Kind::Damaged);
}

}  // namespace
}  // namespace lexivo
