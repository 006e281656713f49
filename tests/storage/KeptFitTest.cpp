// The parameters the learner chose, kept in the progress store: the newest choice wins by its
// time (not by when it was written), a row whose weights do not read is passed over, and a store
// opened again schedules with the kept fit's weights (its memories folded with them) while the
// retention stays the caller's.

#include <gtest/gtest.h>

#include "storage/ProgressReader.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "study/FsrsFit.h"
#include "study/MemoryModel.h"
#include "study/WallClock.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using storetest::TempDir;

WallTime at(const char* utc) { return *parseUtcTime(utc); }

FsrsWeights fitted() {
    FsrsWeights w = FsrsScheduler::kDefaultWeights;
    w[2] = 6.5;  // Good on a new word holds far longer
    w[8] = 2.3;
    return w;
}

class KeptFitTest : public testing::Test {
protected:
    std::filesystem::path file() const { return dir_.path() / ProgressStore::kFileName; }
    TempDir dir_;
};

TEST_F(KeptFitTest, TheNewestChoiceWinsWhateverTheOrderOfWriting) {
    auto store = storetest::openProgressStore(file());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->latestFit());
    // A machine whose choice is older syncs in after this one's newer one.
    ASSERT_TRUE(store->keepFit({at("2027-01-04T10:00:00Z"), 5214, fitted()}));
    ASSERT_TRUE(store->keepFit({at("2027-01-02T10:00:00Z"), 3000, FsrsScheduler::kDefaultWeights}));
    EXPECT_EQ(store->latestFit(), (KeptFit{at("2027-01-04T10:00:00Z"), 5214, fitted()}));
    ASSERT_TRUE(store->keepFit({at("2027-01-05T10:00:00Z"), 0, FsrsScheduler::kDefaultWeights}));
    ASSERT_TRUE(store->latestFit());
    EXPECT_TRUE(store->latestFit()->isDefault());
}

TEST_F(KeptFitTest, ARowThatDoesNotReadIsPassedOver) {
    auto store = storetest::openProgressStore(file());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->keepFit({at("2027-01-04T10:00:00Z"), 5214, fitted()}));
    store.reset();
    {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        for (const char* weights : {"'0.2 1.3'", "'nan 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20'",
                                    "'500 1.2931 2.3065 8.2956 6.4133 0.8334 3.0194 0.001 1.8722 0.1666 0.796 "
                                    "1.4835 0.0614 0.2629 1.6483 0.6014 1.8729 0.5425 0.0912 0.0658 0.1542'"})
            db.exec(std::string("INSERT INTO memory_fits (time, reviews, weights) VALUES (1900000000, 1, ") + weights +
                    ")");
    }
    store = storetest::openProgressStore(file());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->latestFit(), (KeptFit{at("2027-01-04T10:00:00Z"), 5214, fitted()}));
}

TEST_F(KeptFitTest, AStoreSchedulesWithItsKeptFit) {
    MemoryModel mine;
    mine.retention = 0.85;
    auto store = storetest::openProgressStore(file(), {.model = mine});
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->record({"cat", at("2027-01-01T10:00:00Z"), StudySource::Review, Grade::Good}));
    const double defaultStability = store->word("cat")->stability;
    ASSERT_TRUE(store->keepFit({at("2027-01-02T10:00:00Z"), 500, fitted()}));
    store.reset();

    store = storetest::openProgressStore(file(), {.model = mine});
    ASSERT_TRUE(store);
    EXPECT_EQ(store->memoryModel().weights, fitted());
    EXPECT_EQ(store->memoryModel().retention, 0.85);
    EXPECT_DOUBLE_EQ(defaultStability, 2.3065);
    EXPECT_DOUBLE_EQ(store->word("cat")->stability, 6.5);

    const auto history = ProgressReader::readFitHistory(file());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->reviews.size(), 1U);
    ASSERT_TRUE(history->kept);
    EXPECT_EQ(history->kept->reviews, 500);
}

}  // namespace
}  // namespace lexivo
