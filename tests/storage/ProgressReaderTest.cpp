// The one reader of progress: what it reads equals what a read of the whole history gives
// (undone grades left out, words failed today, counts of the day, the summary's figures, a
// streak longer than the chart), all from one state of the file; a store it cannot read is a
// problem to show, not an exception; a store of the layout before the index is still read.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "storage/ProgressReader.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "study/OwnWords.h"
#include "study/ReviewQueue.h"
#include "study/StudyDay.h"
#include "study/WallClock.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using std::chrono::days;
using std::chrono::hours;

const WallTime kMorning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

// "day3", "w12" (appended: GCC 12 warns wrongly on "literal" + string).
std::string numbered(const char* prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

class ProgressReaderTest : public ::testing::Test {
protected:
    ProgressReaderTest() {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    ~ProgressReaderTest() override {
        ::unsetenv("TZ");
        ::tzset();
    }
    std::filesystem::path file() const { return dir_.path() / ProgressStore::kFileName; }
    std::unique_ptr<ProgressStore> store() { return storetest::openProgressStore(file()); }
    void record(ProgressStore& s, const std::string& english, WallTime time, std::optional<Grade> grade,
                StudySource source = StudySource::Review) {
        ASSERT_TRUE(s.record({english, time, source, grade}));
    }
    void undo(ProgressStore& s, const std::string& english, WallTime time) {
        StudyEvent e{english, time, StudySource::Review, std::nullopt};
        e.undoesLastGrade = true;
        ASSERT_TRUE(s.record(e));
    }

    // A learner of two months: a word a day for 45 days (a streak longer than the chart), words
    // reviewed over and over, grades taken back, cards only seen, games' grades, and today's
    // failed, passed-again and first words.
    void fillHistory() {
        auto s = store();
        for (int d = 45; d >= 1; --d) record(*s, numbered("day", d % 9), kMorning - days(d), Grade::Good);
        for (int d = 60; d >= 2; d -= 3)
            record(*s, "house", kMorning - days(d) + hours(2), d % 2 ? Grade::Again : Grade::Easy);
        record(*s, "tree", kMorning - days(40), Grade::Good);
        record(*s, "tree", kMorning - days(3), Grade::Hard);
        undo(*s, "tree", kMorning - days(3) + hours(1));                          // taken back: left out
        record(*s, "cat", kMorning - days(1), std::nullopt, StudySource::Flash);  // seen only
        record(*s, "dog", kMorning - days(2), Grade::Good, StudySource::Match);   // a game on a new word
        record(*s, "house", kMorning - hours(5), Grade::Again);                   // failed today
        record(*s, "day3", kMorning - hours(4), Grade::Again);                    // failed today,
        record(*s, "day3", kMorning - hours(3), Grade::Good);                     // then passed
        record(*s, "fresh", kMorning - hours(2), Grade::Good);                    // taken up today
        record(*s, "fresh2", kMorning - hours(1), Grade::Again);                  // taken up and failed today
        record(*s, "gone", kMorning - hours(1), Grade::Good);
        undo(*s, "gone", kMorning - hours(1) + std::chrono::minutes(1));  // taken back today
        ASSERT_TRUE(s->setStarred("tree", true));
        ASSERT_TRUE(s->keepNewWordOrder({"zone", "fresh", "cat"}).size() == 3);
    }

    storetest::TempDir dir_;
};

// What the card, the review and `stats` computed before from every event of the store.
struct WholeHistory {
    std::vector<StudiedWord> words;
    std::vector<GradedReview> reviews;
    int newTakenUpToday = 0;
    int reviewsDoneToday = 0;
};

WholeHistory readWholeHistory(ProgressStore& s, WallTime now) {
    WholeHistory h{s.words(), s.reviews()};
    const WallTime dayStart = startOfStudyDay(studyDayOf(now));
    std::map<std::string, WallTime> first;
    std::set<std::string> reviewedToday;
    for (const auto& r : h.reviews) {
        first.try_emplace(r.english, r.time);
        if (r.time >= dayStart) reviewedToday.insert(r.english);
    }
    for (const auto& [english, time] : first) {
        if (time >= dayStart) ++h.newTakenUpToday;
    }
    for (const auto& e : s.events(dayStart))
        if (e.event.grade && !e.undone && e.event.source == StudySource::Review &&
            first.at(e.event.english) < dayStart && reviewedToday.erase(e.event.english))
            ++h.reviewsDoneToday;
    return h;
}

TEST_F(ProgressReaderTest, ReadsWhatTheWholeHistoryGivesAtEveryMomentAsked) {
    fillHistory();
    const struct {
        const char* label;
        WallTime now;
    } moments[] = {
        {"this morning", kMorning},
        {"late tonight, past midnight", kMorning + hours(17)},
        {"the next day", kMorning + days(1)},
        {"a month on: the oldest events outside the chart", kMorning + days(31)},
        {"before all of it", kMorning - days(90)},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.label);
        const auto reading = ProgressReader::read(file(), m.now);
        ASSERT_TRUE(reading) << reading.error().message;
        const LearnerProgress& p = *reading;
        auto s = store();
        const WholeHistory whole = readWholeHistory(*s, m.now);
        const ProgressSummary expected = ProgressSummary::of(whole.words, whole.reviews, m.now);
        EXPECT_EQ(p.words.size(), whole.words.size());
        EXPECT_EQ(p.newTakenUpToday, whole.newTakenUpToday);
        EXPECT_EQ(p.reviewsDoneToday, whole.reviewsDoneToday);
        EXPECT_EQ(p.failedToday, ReviewQueue::failedToday(whole.reviews, m.now));
        EXPECT_EQ(p.summary.wordsSeen, expected.wordsSeen);
        EXPECT_EQ(p.summary.inReview, expected.inReview);
        EXPECT_EQ(p.summary.mature, expected.mature);
        EXPECT_EQ(p.summary.dueToday, expected.dueToday);
        EXPECT_EQ(p.summary.reviewsToday, expected.reviewsToday);
        EXPECT_EQ(p.summary.retentionReviews, expected.retentionReviews);
        EXPECT_EQ(p.summary.retainedReviews, expected.retainedReviews);
        EXPECT_EQ(p.summary.dayStreak, expected.dayStreak);
        EXPECT_EQ(p.summary.reviewsByDay, expected.reviewsByDay);
        EXPECT_EQ(p.summary.dueByDay, expected.dueByDay);
    }
    // The fixture is what it says: the undone grades, today's failures and the long streak show.
    const LearnerProgress p = *ProgressReader::read(file(), kMorning);
    EXPECT_EQ(p.failedToday, (std::vector<std::string>{"house", "fresh2"}));
    EXPECT_EQ(p.newTakenUpToday, 2) << "fresh and fresh2; gone was taken back";
    EXPECT_EQ(p.reviewsDoneToday, 2) << "house and day3";
    EXPECT_EQ(p.summary.dayStreak, 46);
    EXPECT_EQ(p.starred, (std::vector<std::string>{"tree"}));
    EXPECT_EQ(p.newWordOrder, (std::vector<std::string>{"zone", "fresh", "cat"}));
}

TEST_F(ProgressReaderTest, TheDaysCapHoldsBackWhatTheWholeHistorySays) {
    {
        auto s = store();
        for (int i = 0; i < 12; ++i) record(*s, numbered("w", i), kMorning - days(4), Grade::Good);
        for (int i = 0; i < 3; ++i) record(*s, numbered("w", i), kMorning - hours(1), Grade::Good);
    }
    const LearnerProgress p = *ProgressReader::read(file(), kMorning);
    const ReviewQueue::Limits limits{.reviewsPerDay = 5, .reviewsDoneToday = p.reviewsDoneToday};
    EXPECT_EQ(p.reviewsDoneToday, 3);
    EXPECT_EQ(ReviewQueue::dueWords(p.words, limits, kMorning).heldBack, 7) << "9 due, room for 2";
    const StudyPlan::CardFigures figures =
        StudyPlan::cardFigures(p, {.newWordsPerDay = 20, .reviewsPerDay = 5, .choice = {}}, kMorning);
    EXPECT_EQ(figures.due, 2);
    EXPECT_EQ(figures.heldBack, 7);
}

TEST_F(ProgressReaderTest, NoStoreYetIsALearnerWhoHasNotStudied) {
    const auto reading = ProgressReader::read(file(), kMorning);
    ASSERT_TRUE(reading);
    EXPECT_TRUE(reading->words.empty());
    EXPECT_EQ(reading->summary.dayStreak, 0);
    EXPECT_FALSE(std::filesystem::exists(file())) << "a read makes no store";
}

TEST_F(ProgressReaderTest, AStoreThatCannotBeReadIsAProblemToShowNotAnException) {
    const struct {
        const char* label;
        std::function<void(const std::filesystem::path&)> spoil;
        const char* says;
    } cases[] = {
        {"damaged", [](const auto& f) { storetest::writeBytes(f, std::string(4096, 'x')); }, "not a database"},
        {"not ours",
         [](const auto& f) {
             SqliteDatabase db(f, SqliteDatabase::Mode::ReadWriteCreate);
             db.exec("CREATE TABLE notes (text)");
         },
         "not a Lexivo progress store"},
        {"from a newer Lexivo",
         [](const auto& f) {
             ASSERT_TRUE(ProgressStore::open(f));
             SqliteDatabase db(f, SqliteDatabase::Mode::ReadWrite);
             db.exec("PRAGMA user_version=" + std::to_string(ProgressStore::kSchemaVersion + 1));
         },
         "newer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(file());
        c.spoil(file());
        const auto before = storetest::readBytes(file());
        ProgressReader::Reading reading;
        EXPECT_NO_THROW(reading = ProgressReader::read(file(), kMorning));
        EXPECT_FALSE(reading);
        EXPECT_NE(reading.error().message.find(c.says), std::string::npos) << reading.error().message;
        EXPECT_EQ(storetest::readBytes(file()), before) << "a reader changes nothing";
    }
}

TEST_F(ProgressReaderTest, ABusyStoreIsAProblemToShowNotAnException) {
    fillHistory();
    // Another program holds the file locked: in rollback-journal mode with an exclusive lock.
    SqliteDatabase other(file(), SqliteDatabase::Mode::ReadWrite);
    other.exec("PRAGMA journal_mode=DELETE");
    other.exec("BEGIN EXCLUSIVE");
    ProgressReader::Reading reading;
    EXPECT_NO_THROW(reading = ProgressReader::read(file(), kMorning));
    EXPECT_FALSE(reading);
    EXPECT_NE(reading.error().message.find("locked"), std::string::npos) << reading.error().message;
    other.exec("ROLLBACK");
    EXPECT_TRUE(ProgressReader::read(file(), kMorning)) << "read again once the lock goes";
}

// A read is one state of the file: what another program records while it reads is not half seen.
TEST_F(ProgressReaderTest, EverythingInOneReadTransactionComesFromOneStateOfTheFile) {
    fillHistory();
    auto reader = storetest::openProgressStore(file(), {.mode = ProgressStore::OpenMode::ReadOnly});
    ASSERT_TRUE(reader);
    const ProgressStore::ReadTransaction snapshot(*reader);
    const auto words = reader->words().size();
    const auto today = reader->gradedBetween(startOfStudyDay(studyDayOf(kMorning))).size();
    {
        auto writer = store();
        record(*writer, "meanwhile", kMorning, Grade::Good);
    }
    EXPECT_EQ(reader->words().size(), words);
    EXPECT_EQ(reader->gradedBetween(startOfStudyDay(studyDayOf(kMorning))).size(), today);
    EXPECT_EQ(reader->newWordsTakenUpSince(startOfStudyDay(studyDayOf(kMorning))), 2);
}

TEST_F(ProgressReaderTest, AStoreLaidOutBeforeTheIndexByWordIsLaidOutAndRead) {
    fillHistory();
    {
        // Back to the layout before the ids and the index by word.
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        storetest::backToLayoutBeforeSync(db);
    }
    const auto reading = ProgressReader::read(file(), kMorning);
    ASSERT_TRUE(reading) << reading.error().message;
    EXPECT_EQ(reading->failedToday, (std::vector<std::string>{"house", "fresh2"}));
    EXPECT_EQ(store()->schemaVersion(), ProgressStore::kSchemaVersion) << "the writer adds the index";
    SqliteDatabase db(file(), SqliteDatabase::Mode::ReadOnly);
    EXPECT_EQ(db.queryInt64("SELECT count(*) FROM sqlite_master WHERE name = 'events_by_word'"), 1);
}

// The window and stats learn the learner's own words (here one another machine brought) from the
// one read of progress, not from an open of their own before the first frame.
TEST_F(ProgressReaderTest, AReadMakesTheOwnWordsInTheStoreKnown) {
    store().reset();
    {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        db.exec(
            "INSERT INTO own_words (uid, device, english, spanish, time, first)"
            " VALUES ('w1', 'other', 'readerownword', 'palabrapropia', 0, 0)");
    }
    ASSERT_TRUE(ownSpanishFor("readerownword").empty());
    ASSERT_TRUE(ProgressReader::read(file(), kMorning));
    EXPECT_EQ(ownSpanishFor("readerownword"), "palabrapropia");
}

// The days in a row are asked of the history a day at a time past the chart: on a store of many
// events a day, a day without a grade ends them wherever it falls, a grade a second before the
// study day's 04:00 end keeps its day, one at the next day's start does not, and a card only
// seen or a grade taken back is no day studied. Each as the whole history counts it.
TEST_F(ProgressReaderTest, DaysInARowStopAtTheFirstDayWithoutAGradeOnALongHistory) {
    constexpr int kDays = 80;
    constexpr int kGap = 50;  // the day that differs, twenty days before the chart's first
    const StudyDay today = studyDayOf(kMorning);
    const auto startOf = [&](int daysBack) { return startOfStudyDay(today - days(daysBack)); };
    const struct {
        const char* label;
        std::vector<StudyEvent> onTheDay;
        int streak;
    } cases[] = {
        {"nothing that day", {}, kGap - 1},
        {"a grade a second before the next study day",
         {{"late", startOf(kGap - 1) - std::chrono::seconds(1), StudySource::Review, Grade::Good}},
         kDays},
        {"a grade as the next study day starts",
         {{"early", startOf(kGap - 1), StudySource::Review, Grade::Good}},
         kGap - 1},
        {"a card only seen", {{"seen", startOf(kGap) + hours(8), StudySource::Flash, std::nullopt}}, kGap - 1},
        {"a grade taken back",
         {{"back", startOf(kGap) + hours(8), StudySource::Review, Grade::Good},
          [&] {
              StudyEvent e{"back", startOf(kGap) + hours(9), StudySource::Review, std::nullopt};
              e.undoesLastGrade = true;
              return e;
          }()},
         kGap - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(file());
        std::vector<StudyEvent> history;
        for (int d = kDays; d >= 1; --d) {
            if (d == kGap) {
                history.insert(history.end(), c.onTheDay.begin(), c.onTheDay.end());
                continue;
            }
            for (int i = 0; i < 40; ++i)
                history.push_back({numbered("w", i), startOf(d) + hours(2) + std::chrono::minutes(7 * i),
                                   StudySource::Review, i % 7 ? Grade::Good : Grade::Again});
        }
        ASSERT_TRUE(store()->recordAll(history));
        const auto reading = ProgressReader::read(file(), kMorning);
        ASSERT_TRUE(reading) << reading.error().message;
        auto s = store();
        const ProgressSummary whole = ProgressSummary::of(s->words(), s->reviews(), kMorning);
        EXPECT_EQ(reading->summary.dayStreak, c.streak);
        EXPECT_EQ(reading->summary.dayStreak, whole.dayStreak);
    }
}

}  // namespace
}  // namespace lexivo
