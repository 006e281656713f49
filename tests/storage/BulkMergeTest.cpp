// A history merged in one transaction (SyncLedger::Batches, as `import --json` and a log read
// into an empty store do) leaves out the index by word until its commit and replays words once
// there. What it keeps must be what merging the same pieces one transaction each keeps, row for
// row: ids, order of rows, memories after each event, undos and the words' memories.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "storage/SyncLedger.h"
#include "study/CatalogueWords.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

const WallTime kStart = wallTimeFromUnix(1767225600);  // 2026-01-01
const std::string kDevice = "00000000000000000000000000000aaa";

std::string idOf(int n) {
    char id[33];
    std::snprintf(id, sizeof id, "%016x%016x", 0x10000 + n, n * 7919);
    return id;
}

SyncedEvent event(int n, const std::string& english, int minutes, std::optional<Grade> grade = Grade::Good) {
    return {idOf(n), kDevice, english, kStart + std::chrono::minutes(minutes), StudySource::Review, grade, false};
}

// Pieces of a history as an import hands them over: most words in time order, one whose later
// piece goes back in time, a line twice in one piece and once more in the next, an id that comes
// again naming another word, a seen-only event and a grade undone by its flag.
std::vector<std::vector<SyncedEvent>> pieces() {
    const auto words = catalogueEnglishWords();
    std::vector<std::vector<SyncedEvent>> out(3);
    int n = 0;
    for (int piece = 0; piece < 3; ++piece)
        for (int k = 0; k < 40; ++k) {
            const Grade grade = k % 5 == 0 ? Grade::Again : k % 3 == 0 ? Grade::Hard : Grade::Good;
            out[piece].push_back(event(++n, words[k % 7], piece * 1000 + k * 10, grade));
        }
    out[2].push_back(event(++n, words[5], 5));  // before the word's first piece
    out[1].push_back(out[1][3]);                // twice in one piece
    out[2].push_back(out[1][4]);                // and once more later
    auto other = out[0][6];
    other.english = words[2];  // an id again, another word
    out[1].push_back(other);
    out[1].push_back(event(++n, words[3], 1500, std::nullopt));  // seen only
    out[2][8].undone = true;                                     // taken back by its flag
    return out;
}

struct Rows {
    std::vector<std::string> events, words, undos;
    bool operator==(const Rows&) const = default;
};

std::vector<std::string> rowsOf(SqliteDatabase& db, const std::string& sql) {
    std::vector<std::string> rows;
    auto select = db.prepare(sql);
    while (select.step()) rows.push_back(select.columnText(0));
    return rows;
}

// Each row of `table` as one text: its columns quoted, in order.
std::vector<std::string> rowsOf(SqliteDatabase& db, const std::string& table, const std::string& columns,
                                const std::string& order) {
    std::string joined;
    for (std::size_t start = 0; start < columns.size();) {
        const auto end = std::min(columns.find(',', start), columns.size());
        joined += (joined.empty() ? "quote(" : " || '|' || quote(") + columns.substr(start, end - start) + ")";
        start = end + 1;
    }
    return rowsOf(db, "SELECT " + joined + " FROM " + table + " ORDER BY " + order);
}

Rows rowsOf(const std::filesystem::path& file) {
    SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
    return {rowsOf(db, "events", "id,english,time,source,grade,state,stability,difficulty,due,undone,uid,device,logged",
                   "id"),
            rowsOf(db, "words", "english,state,stability,difficulty,last_review,due,reviews,lapses", "english"),
            rowsOf(db, "undos", "uid,target,english,time,device,logged", "uid")};
}

bool hasIndexByWord(const std::filesystem::path& file) {
    SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
    return db.queryInt64("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'events_by_word'") == 1;
}

class BulkMergeTest : public ::testing::Test {
protected:
    std::filesystem::path file(const char* name) const { return dir_.path() / name; }

    // `first` kept before the pieces come (nothing: an empty store).
    void mergeEach(const std::filesystem::path& at, const std::vector<SyncedEvent>& first) {
        auto store = storetest::openProgressStore(at, clocked());
        SyncLedger ledger(*store);
        if (!first.empty()) {
            ASSERT_TRUE(ledger.merge(first, {}));
        }
        for (const auto& piece : pieces()) ASSERT_TRUE(ledger.merge(piece, {}));
    }
    SyncLedger::Merged mergeInOne(const std::filesystem::path& at, const std::vector<SyncedEvent>& first) {
        auto store = storetest::openProgressStore(at, clocked());
        SyncLedger ledger(*store);
        if (!first.empty()) {
            EXPECT_TRUE(ledger.merge(first, {}));
        }
        SyncLedger::Batches batches(ledger);
        for (const auto& piece : pieces()) EXPECT_TRUE(batches.merge(piece, {}));
        const auto merged = batches.commit();
        EXPECT_TRUE(merged) << merged.error().message;
        return merged.value_or(SyncLedger::Merged{});
    }
    static ProgressStore::OpenOptions clocked() {
        ProgressStore::OpenOptions options;
        options.clock = [] { return kStart + std::chrono::hours(24 * 30); };
        return options;
    }

    storetest::TempDir dir_;
};

TEST_F(BulkMergeTest, InOneTransactionKeepsWhatPieceByPieceKeepsIntoAnEmptyStoreOrNot) {
    const std::vector<std::vector<SyncedEvent>> before = {
        {},
        {event(900, catalogueEnglishWords()[1], 2), event(901, catalogueEnglishWords()[9], 3, Grade::Hard)},
    };
    for (std::size_t k = 0; k < before.size(); ++k) {
        SCOPED_TRACE(k == 0 ? "into an empty store" : "into a store with events");
        const auto each = file(k == 0 ? "each0.sqlite" : "each1.sqlite");
        const auto whole = file(k == 0 ? "whole0.sqlite" : "whole1.sqlite");
        mergeEach(each, before[k]);
        const auto merged = mergeInOne(whole, before[k]);
        EXPECT_EQ(merged.taken, 3 * 40 + 2);  // the repeated lines once, the id again not at all
        EXPECT_EQ(merged.undone, 1);
        const Rows expected = rowsOf(each);
        const Rows got = rowsOf(whole);
        EXPECT_EQ(got.events, expected.events);
        EXPECT_EQ(got.words, expected.words);
        EXPECT_EQ(got.undos, expected.undos);
        EXPECT_TRUE(hasIndexByWord(whole));
        SqliteDatabase db(whole, SqliteDatabase::Mode::ReadOnly);
        EXPECT_EQ(db.queryText("PRAGMA integrity_check"), "ok");
    }
}

TEST_F(BulkMergeTest, NotCommittedLeavesTheEmptyStoreAsItWasWithItsIndexByWord) {
    const auto at = file("rolled-back.sqlite");
    {
        auto store = storetest::openProgressStore(at, clocked());
        SyncLedger ledger(*store);
        SyncLedger::Batches batches(ledger);
        for (const auto& piece : pieces()) ASSERT_TRUE(batches.merge(piece, {}));
    }  // a failure before the commit
    EXPECT_TRUE(rowsOf(at).events.empty());
    EXPECT_TRUE(hasIndexByWord(at));
    // And the store takes the same history afterwards.
    const auto merged = mergeInOne(at, {});
    EXPECT_EQ(merged.taken, 3 * 40 + 2);
}

}  // namespace
}  // namespace lexivo
