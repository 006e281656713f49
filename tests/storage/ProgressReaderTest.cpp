// The one reader of progress: what it reads equals what a read of the whole history gives
// (undone grades left out, words failed today, counts of the day, the summary's figures, a
// streak longer than the chart), all from one state of the file; a store it cannot read is a
// problem to show, not an exception; a store of the layout before the index is still read.
// The days studied the writer keeps equal the days of the graded events after every kind of
// write, and the days in a row they give equal those of the whole history.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <tuple>

#include "storage/ProgressReader.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteDatabase.h"
#include "storage/SyncLedger.h"
#include "study/OwnWords.h"
#include "study/ReviewQueue.h"
#include "study/StudyDay.h"
#include "study/WallClock.h"
#include "tests/storage/StoreFixture.h"
#include "tests/support/InTimeZone.h"

namespace lexivo {
namespace {

using std::chrono::days;
using std::chrono::hours;

const WallTime kMorning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

// "day3", "w12" (appended: GCC 12 warns wrongly on "literal" + string).
std::string numbered(const char* prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

class ProgressReaderTest : public ::testing::Test {
protected:
    InTimeZone zone_;  // UTC, so that a study day starts where the fixtures' times say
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

// The card counts the words in the store rather than reading them: at each edge of a count (a
// stability of exactly three weeks, a due time on the start of a day, a word seen and not in
// review, a verb item) the counts are those of the words read whole.
TEST_F(ProgressReaderTest, TheCardsWordCountsAreThoseOfTheWordsReadWhole) {
    {
        auto s = store();
        record(*s, "failed", kMorning - hours(1), Grade::Again);
        record(*s, "failed late", kMorning - days(2), Grade::Easy);
        record(*s, "failed late", kMorning - hours(2), Grade::Again);
        record(*s, "seen", kMorning - days(1), std::nullopt, StudySource::Flash);
    }
    const StudyDay today = studyDayOf(kMorning);
    const std::int64_t tomorrow = unixSeconds(startOfStudyDay(today + days(1)));
    const std::int64_t dayAfter = unixSeconds(startOfStudyDay(today + days(2)));
    {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        auto insert = db.prepare(
            "INSERT INTO words (english, state, stability, difficulty, last_review, due, reviews, lapses)"
            " VALUES (?, ?, ?, 5, 0, ?, 1, 0)");
        const struct {
            const char* english;
            int state;
            double stability;
            std::optional<std::int64_t> due;
        } rows[] = {
            {"three weeks", 1, ProgressSummary::kMatureStability, tomorrow - 1},
            {"just short", 1, ProgressSummary::kMatureStability - 1e-9, tomorrow},
            {"day after", 1, 40, dayAfter},
            {"unscheduled", 1, 40, std::nullopt},
            {"new but dated", 0, 40, tomorrow - 100},
            {"hablar\x1fpresente", 1, 40, tomorrow - 100},  // a verb item, counted by the drill alone
        };
        for (const auto& row : rows) {
            insert.reset();
            insert.bind(1, std::string_view(row.english));
            insert.bind(2, std::int64_t{row.state});
            insert.bind(3, row.stability);
            if (row.due) insert.bind(4, *row.due);
            else insert.bind(4, std::optional<double>());
            insert.run();
        }
    }
    // The store's count, beside the summary and the card's figures of the words read whole.
    auto s = store();
    const auto words = s->words();
    const ProgressSummary whole = ProgressSummary::of(words, {}, kMorning);
    const auto counts = s->wordCounts(startOfStudyDay(today + days(1)), startOfStudyDay(today + days(2)),
                                      ProgressSummary::kMatureStability);
    EXPECT_EQ(counts.verbItems, 1);
    EXPECT_EQ(counts.seen, whole.wordsSeen);
    EXPECT_EQ(counts.inReview, whole.inReview);
    EXPECT_EQ(counts.mature, whole.mature);
    EXPECT_EQ(counts.dueToday, whole.dueToday);
    EXPECT_EQ(counts.dueTomorrow, whole.dueTomorrow);
    // The verb item aside, the read counts the words; with it, the drill's known verbs need them.
    const auto cardOf = [this](ProgressReader::Part part) {
        const auto reading = ProgressReader::read(file(), kMorning, ProgressStore::Check::WholeFile, false, part);
        EXPECT_TRUE(reading) << (reading ? "" : reading.error().message);
        return reading.value_or(LearnerProgress{});
    };
    const LearnerProgress withItem = cardOf(ProgressReader::Part::Card);
    EXPECT_FALSE(withItem.wordCounts);
    EXPECT_EQ(withItem.words.size(), words.size());
    SqliteDatabase(file(), SqliteDatabase::Mode::ReadWrite).exec("DELETE FROM words WHERE english LIKE 'hablar%'");
    const LearnerProgress counted = cardOf(ProgressReader::Part::Card);
    ASSERT_TRUE(counted.wordCounts);
    EXPECT_TRUE(counted.words.empty());
    const LearnerProgress read = cardOf(ProgressReader::Part::CardWithWords);
    EXPECT_FALSE(read.wordCounts);
    EXPECT_EQ(read.failedToday, counted.failedToday);
    for (const int reviewsPerDay : {200, 1}) {
        const StudyPlan::Settings settings{.newWordsPerDay = 20, .reviewsPerDay = reviewsPerDay, .choice = {}};
        const auto fromCounts = StudyPlan::cardFigures(counted, settings, kMorning);
        const auto fromWords = StudyPlan::cardFigures(read, settings, kMorning);
        EXPECT_EQ(fromCounts.due, fromWords.due) << reviewsPerDay;
        EXPECT_EQ(fromCounts.heldBack, fromWords.heldBack) << reviewsPerDay;
        EXPECT_EQ(fromCounts.newLeft, fromWords.newLeft) << reviewsPerDay;
        EXPECT_EQ(fromCounts.learnt, fromWords.learnt) << reviewsPerDay;
        EXPECT_EQ(fromCounts.nextDue, fromWords.nextDue) << reviewsPerDay;
    }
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

// ---- The days studied the writer keeps --------------------------------------------------------

using KeptDay = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // start, end, grades

class StudyDaysTest : public ProgressReaderTest {
protected:
    static constexpr int kDays = 50;
    static constexpr int kGap = 20;  // twenty days back: inside the chart, as the walk's older days are not

    StudyDay today() const { return studyDayOf(kMorning); }
    WallTime startOf(int daysBack) const { return startOfStudyDay(today() - days(daysBack)); }

    // Two grades on each of the last kDays days, today's included; none `gap` days back, if given.
    void studyEveryDay(std::optional<int> gap, int firstDay = kDays) {
        std::vector<StudyEvent> history;
        for (int d = firstDay; d >= 0; --d) {
            if (d == gap) continue;
            for (int i = 0; i < 2; ++i)
                history.push_back(
                    {numbered("w", d % 7 + i), startOf(d) + hours(6 + i), StudySource::Review, Grade::Good});
        }
        ASSERT_TRUE(store()->recordAll(history));
    }

    std::vector<KeptDay> keptDays() {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadOnly);
        auto rows = db.prepare("SELECT start, end, grades FROM study_days ORDER BY start");
        std::vector<KeptDay> kept;
        while (rows.step()) kept.emplace_back(rows.columnInt64(0), rows.columnInt64(1), rows.columnInt64(2));
        return kept;
    }
    // The same counted from the graded events, in this process's zone.
    std::vector<KeptDay> daysOfTheEvents() {
        std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> byStart;
        for (const auto& review : store()->reviews()) {
            const StudyDay day = studyDayOf(review.time);
            auto& row = byStart[unixSeconds(startOfStudyDay(day))];
            row.first = unixSeconds(startOfStudyDay(day + days(1)));
            ++row.second;
        }
        std::vector<KeptDay> rows;
        for (const auto& [start, row] : byStart) rows.emplace_back(start, row.first, row.second);
        return rows;
    }
    // The days in a row of the card's read and of the whole read, each as the whole history
    // counts them; returns the card's.
    int daysInARow(WallTime now = kMorning) {
        int shown = -1;
        for (const auto part : {ProgressReader::Part::Card, ProgressReader::Part::Whole}) {
            const auto reading = ProgressReader::read(file(), now, ProgressStore::Check::WholeFile, false, part);
            EXPECT_TRUE(reading) << reading.error().message;
            if (!reading) return -1;
            auto s = store();
            EXPECT_EQ(reading->summary.dayStreak, ProgressSummary::of(s->words(), s->reviews(), now).dayStreak)
                << (part == ProgressReader::Part::Card ? "the card's read" : "the whole read");
            if (part == ProgressReader::Part::Card) shown = reading->summary.dayStreak;
        }
        return shown;
    }
};

TEST_F(StudyDaysTest, DaysInARowFollowEveryWayAGradeComesAndGoes) {
    const struct {
        const char* label;
        std::optional<int> gap;
        std::function<void(ProgressStore&)> then;
        int streak;
    } cases[] = {
        {"every day", std::nullopt, [](ProgressStore&) {}, kDays + 1},
        {"a day without a grade", kGap, [](ProgressStore&) {}, kGap},
        {"a grade a second before the day after the gap starts, on the gap's study day", kGap,
         [&](ProgressStore& s) { record(s, "late", startOf(kGap - 1) - std::chrono::seconds(1), Grade::Good); },
         kDays + 1},
        {"a grade as the day after the gap starts, on that day", kGap,
         [&](ProgressStore& s) { record(s, "early", startOf(kGap - 1), Grade::Good); }, kGap},
        {"the gap's only grade taken back", std::nullopt,
         [&](ProgressStore& s) {
             record(s, "only", startOf(kDays + 1) + hours(8), Grade::Good);  // a day before all others
             undo(s, "only", startOf(kDays + 1) + hours(9));
         },
         kDays + 1},
        {"a card only seen on the gap's day", kGap,
         [&](ProgressStore& s) { record(s, "seen", startOf(kGap) + hours(8), std::nullopt, StudySource::Flash); },
         kGap},
        {"a refold with another retention", kGap,
         [&](ProgressStore& s) {
             MemoryModel model = s.memoryModel();
             model.retention = 0.8;
             ASSERT_TRUE(s.useMemoryModel(model));
         },
         kGap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(file());
        studyEveryDay(c.gap);
        c.then(*store());
        EXPECT_EQ(daysInARow(), c.streak);
        EXPECT_EQ(keptDays(), daysOfTheEvents());
    }
}

TEST_F(StudyDaysTest, TheDaysOnlyGradeTakenBackEndsTheDaysAtYesterday) {
    // Today's only grade, then taken back: the days in a row count up to yesterday; a day in the
    // middle whose only grade goes ends them there.
    std::vector<StudyEvent> history;
    for (int d = kDays; d >= 1; --d)
        history.push_back({numbered("w", d % 7), startOf(d) + hours(6), StudySource::Review, Grade::Good});
    ASSERT_TRUE(store()->recordAll(history));
    record(*store(), "today", kMorning - hours(1), Grade::Good);
    EXPECT_EQ(daysInARow(), kDays + 1);
    undo(*store(), "today", kMorning);
    EXPECT_EQ(daysInARow(), kDays) << "up to yesterday";
    EXPECT_EQ(keptDays(), daysOfTheEvents());
    record(*store(), "w3", startOf(kGap) + hours(7), Grade::Good);  // the gap's day gets a second grade
    EXPECT_EQ(daysInARow(), kDays);
    undo(*store(), "w3", startOf(kGap) + hours(8));
    EXPECT_EQ(daysInARow(), kDays) << "one grade of the day is left";
    EXPECT_EQ(keptDays(), daysOfTheEvents());
}

TEST_F(StudyDaysTest, AMergeThatBringsAnOlderDayFillsTheGap) {
    studyEveryDay(kGap);
    EXPECT_EQ(daysInARow(), kGap);
    storetest::TempDir other;
    {
        auto elsewhere = storetest::openProgressStore(other.path() / ProgressStore::kFileName);
        record(*elsewhere, "from afar", startOf(kGap) + hours(9), Grade::Hard);
        record(*elsewhere, "taken back", startOf(kGap + 3) + hours(9), Grade::Good);
        undo(*elsewhere, "taken back", startOf(kGap + 3) + hours(10));
        auto s = store();
        const auto merged = SyncLedger(*s).merge(SyncLedger(*elsewhere).allEvents().value(), {});
        EXPECT_EQ(merged.value().taken, 2);
    }
    EXPECT_EQ(daysInARow(), kDays + 1);
    EXPECT_EQ(keptDays(), daysOfTheEvents()) << "the grade taken back elsewhere is no day studied";
    // The same lines again change nothing.
    {
        auto s = store();
        auto elsewhere = storetest::openProgressStore(other.path() / ProgressStore::kFileName);
        EXPECT_EQ(SyncLedger(*s).merge(SyncLedger(*elsewhere).allEvents().value(), {}).value().taken, 0);
    }
    EXPECT_EQ(keptDays(), daysOfTheEvents());
}

TEST_F(StudyDaysTest, EventsWrittenWithoutTheirDaysAreCountedFromTheEventsUntilTheWriterLaysThemOut) {
    studyEveryDay(kGap);
    const auto insertRaw = [this](WallTime time) {
        // As a tool writes events (the seed's padding): straight into the table.
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        auto insert = db.prepare(
            "INSERT INTO events (english, time, source, grade, state, stability, difficulty, uid, device)"
            " VALUES ('raw', ?, 'review', 3, 1, 3.0, 5.0, hex(randomblob(16)), 'tool')");
        insert.bind(1, unixSeconds(time));
        insert.run();
    };
    insertRaw(startOf(kGap) + hours(5));
    {
        // A reader alone (nothing writes): the events say what the rows cannot.
        const auto reading =
            ProgressReader::read(file(), kMorning, ProgressStore::Check::WholeFile, false, ProgressReader::Part::Card);
        ASSERT_TRUE(reading) << reading.error().message;
        EXPECT_EQ(reading->summary.dayStreak, kDays + 1);
    }
    (void)store();  // the writer's open lays them out again
    EXPECT_EQ(keptDays(), daysOfTheEvents());
    insertRaw(startOf(kDays + 1) + hours(5));
    record(*store(), "next", kMorning, Grade::Good);  // a grade over rows not whole: all of them again
    EXPECT_EQ(keptDays(), daysOfTheEvents());
    EXPECT_EQ(daysInARow(), kDays + 2);
}

TEST_F(StudyDaysTest, AStoreOfThePreviousLayoutGetsItsDaysFromItsEvents) {
    studyEveryDay(kGap);
    {
        SqliteDatabase db(file(), SqliteDatabase::Mode::ReadWrite);
        db.exec("DROP TABLE study_days; DROP TABLE study_days_kept; PRAGMA user_version=8");
    }
    EXPECT_EQ(daysInARow(), kGap);
    EXPECT_EQ(store()->schemaVersion(), ProgressStore::kSchemaVersion);
    EXPECT_EQ(keptDays(), daysOfTheEvents());
    // A table lost from a store of this layout is made again, and its rows with it.
    SqliteDatabase(file(), SqliteDatabase::Mode::ReadWrite).exec("DROP TABLE study_days");
    (void)store();
    EXPECT_EQ(keptDays(), daysOfTheEvents());
}

TEST_F(StudyDaysTest, DaysKeptInAnotherZoneAreLeftToTheEvents) {
    studyEveryDay(kGap);  // in UTC: the days start at 04:00 UTC
    const auto inZone = [](const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    };
    inZone("EST5");  // the days start at 09:00 UTC: the grades at 06:00 and 07:00 UTC fall on the day before
    EXPECT_GT(daysInARow(), 0);
    // The writer moves too: its new rows are its own days, the old ones they touch counted again.
    record(*store(), "west", kMorning, Grade::Good);
    EXPECT_GT(daysInARow(), 0);
    inZone("UTC0");
    EXPECT_EQ(daysInARow(), kGap) << "read where it was written";
}

// The card's figures from its read equal those worked out from every event, over random histories.
TEST_F(StudyDaysTest, TheCardsFiguresAreThoseOfAPlainRecountOverTheEvents) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove(file());
        std::mt19937 random(seed);
        const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        {
            auto s = store();
            for (int i = 0; i < 300; ++i) {
                const std::string english = numbered("w", below(60));
                // Most of the last 40 days, some hours into each (some before 04:00), today's too.
                const WallTime time = kMorning - days(below(40)) - hours(below(30)) - std::chrono::minutes(i % 60);
                const int kind = below(20);
                if (kind == 0) undo(*s, english, time + std::chrono::minutes(1));
                else if (kind == 1) record(*s, english, time, std::nullopt, StudySource::Flash);
                else if (kind == 2) record(*s, english, time, Grade::Good, StudySource::Match);
                else record(*s, english, time, gradeFromValue(1 + below(4)).value());
            }
        }
        const auto reading =
            ProgressReader::read(file(), kMorning, ProgressStore::Check::WholeFile, false, ProgressReader::Part::Card);
        ASSERT_TRUE(reading) << reading.error().message;
        auto s = store();
        const WholeHistory whole = readWholeHistory(*s, kMorning);
        LearnerProgress plain;
        plain.words = whole.words;
        plain.newTakenUpToday = whole.newTakenUpToday;
        plain.reviewsDoneToday = whole.reviewsDoneToday;
        plain.failedToday = ReviewQueue::failedToday(whole.reviews, kMorning);
        plain.summary = ProgressSummary::of(whole.words, whole.reviews, kMorning);
        for (const int reviewsPerDay : {200, 3}) {
            const StudyPlan::Settings settings{.newWordsPerDay = 20, .reviewsPerDay = reviewsPerDay, .choice = {}};
            const auto read = StudyPlan::cardFigures(*reading, settings, kMorning);
            const auto recount = StudyPlan::cardFigures(plain, settings, kMorning);
            EXPECT_EQ(read.due, recount.due);
            EXPECT_EQ(read.heldBack, recount.heldBack);
            EXPECT_EQ(read.newLeft, recount.newLeft);
            EXPECT_EQ(read.learnt, recount.learnt);
            EXPECT_EQ(read.streak, recount.streak);
            EXPECT_EQ(read.nextDue, recount.nextDue);
        }
        EXPECT_EQ(keptDays(), daysOfTheEvents());
    }
}

}  // namespace
}  // namespace lexivo
