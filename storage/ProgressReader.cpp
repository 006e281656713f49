#include "storage/ProgressReader.h"

#include <sqlite3.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>

#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteError.h"
#include "storage/SyncLedger.h"
#include "study/RecentReviews.h"
#include "study/StudyDay.h"
#include "study/VerbItem.h"
#include "study/WallClock.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

// Requests not yet run, by recorder: a recorder waits for its own before it goes.
struct Outstanding {
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by `mutex`. An entry is erased when its count reaches zero, so a recorder is in the
    // map exactly while it has requests.
    std::map<const ProgressRecorder*, int> count;
};

Outstanding& outstanding() {
    static Outstanding requests;
    return requests;
}

// Only the verb items' reviews (the drill's own figures), or only the words' (their retention).
RecentReviews reviewsOf(const RecentReviews& all, bool verbItems) {
    RecentReviews kept;
    for (const auto& review : all.reviews)
        if (isVerbItemKey(review.english) == verbItems) kept.reviews.push_back(review);
    for (const auto& key : all.gradedBefore)
        if (isVerbItemKey(key) == verbItems) kept.gradedBefore.insert(key);
    return kept;
}

RecentReviews recentReviews(ProgressStore& store, WallTime now) {
    const WallTime from = recentReviewsFrom(now);
    RecentReviews recent;
    recent.reviews = store.gradedBetween(from);
    std::set<std::string, std::less<>> reviewed;
    for (const auto& review : recent.reviews) reviewed.insert(review.english);
    recent.gradedBefore = store.gradedBefore(reviewed, from);
    // Called only while the transaction lasts: ProgressSummary::of is done with it before. One
    // statement for every day asked (a streak of years asks thousands).
    auto days = std::make_shared<ProgressStore::GradeDays>(store);
    recent.studiedOn = [days](StudyDay day) {
        return days->anyBetween(startOfStudyDay(day), startOfStudyDay(day + std::chrono::days(1)));
    };
    return recent;
}

// The days in a row up to today (or yesterday, while today has no grade yet), as the summary
// counts them over the whole history.
int daysInARow(ProgressStore& store, WallTime now) {
    ProgressStore::GradeDays days(store);
    // Each day's start is the end of the day before: looked up once a day.
    StudyDay day = studyDayOf(now);
    WallTime end = startOfStudyDay(day + std::chrono::days(1));
    WallTime start = startOfStudyDay(day);
    if (!days.anyBetween(start, end)) {  // a streak still stands on a day not yet studied
        day -= std::chrono::days(1);
        end = start;
        start = startOfStudyDay(day);
    }
    int streak = 0;
    while (days.anyBetween(start, end)) {
        ++streak;
        day -= std::chrono::days(1);
        end = start;
        start = startOfStudyDay(day);
    }
    return streak;
}

// The words' counts of a card's read, or nothing when the card needs the words themselves: a
// choice's queue, or the drill's known verbs (words in review) when it has items.
std::optional<ProgressStore::WordCounts> cardCounts(ProgressStore& store, ProgressReader::Part part, WallTime now) {
    if (part != ProgressReader::Part::Card) return std::nullopt;
    const StudyDay today = studyDayOf(now);
    auto counts = store.wordCounts(startOfStudyDay(today + std::chrono::days(1)),
                                   startOfStudyDay(today + std::chrono::days(2)), ProgressSummary::kMatureStability);
    if (counts.verbItems > 0) return std::nullopt;
    return counts;
}

// The card's word figures from the store's count, the words left unread.
void useCounts(const ProgressStore::WordCounts& counts, ProgressStore& store, LearnerProgress& p, WallTime now) {
    p.summary.wordsSeen = counts.seen;
    p.summary.inReview = counts.inReview;
    p.summary.mature = counts.mature;
    p.summary.dueToday = counts.dueToday;
    p.summary.dueTomorrow = counts.dueTomorrow;
    const WallTime tomorrow = startOfStudyDay(studyDayOf(now) + std::chrono::days(1));
    p.wordCounts = LearnerProgress::WordCounts{.dueToday = counts.dueToday,
                                               .failedNotDue = store.notDueAmong(p.failedToday, tomorrow),
                                               .nextDue = counts.nextDue};
}

LearnerProgress readIn(ProgressStore& store, WallTime now, ProgressReader::Part part) {
    const ProgressStore::ReadTransaction snapshot(store);
    LearnerProgress p;
    const bool card = part != ProgressReader::Part::Whole;
    const auto counted = cardCounts(store, part, now);  // no verb item among the rows counted
    if (!counted) {
        p.words = store.words();
        if (card) p.verbItems = store.verbItems();
    }
    if (part != ProgressReader::Part::Card) {  // a review of all words asks neither the marks nor the order
        p.starred = store.starredWords();
        p.newWordOrder = store.newWordOrder();
    }
    // Before anything asks for their Spanish; a failure is the read's, said as the store's.
    if (const Expected<> known = makeOwnWordsKnown(store); !known)
        throw SqliteError(SQLITE_ERROR, known.error().message);
    const StudyDay today = studyDayOf(now);
    const WallTime dayStart = startOfStudyDay(today);
    p.newTakenUpToday = store.newWordsTakenUpSince(dayStart);
    p.reviewsDoneToday = store.reviewsOfKnownWordsSince(dayStart);
    for (auto& key :
         ReviewQueue::failedToday(store.gradedBetween(dayStart, startOfStudyDay(today + std::chrono::days(1))), now))
        (isVerbItemKey(key) ? p.verbItemsFailedToday : p.failedToday).push_back(std::move(key));
    p.eventsAhead = store.eventsAheadOf(now);
    if (card) {
        p.summary = summaryFromRecent(p.words, RecentReviews{}, now);
        if (counted) useCounts(*counted, store, p, now);
        p.summary.dayStreak = daysInARow(store, now);
        p.verbItemsTakenUpToday = store.verbItemsTakenUpSince(dayStart);
        p.verbSummary = summaryFromRecent(p.verbItems, RecentReviews{}, now);
        return p;
    }
    const RecentReviews recent = recentReviews(store, now);
    // The day's counts, the streak and the chart count every grade; the words' retention, theirs.
    p.summary = summaryFromRecent(p.words, recent, now);
    const ProgressSummary wordsAlone = summaryFromRecent(p.words, reviewsOf(recent, false), now);
    p.summary.retentionReviews = wordsAlone.retentionReviews;
    p.summary.retainedReviews = wordsAlone.retainedReviews;
    p.verbItems = store.verbItems();
    p.verbItemsTakenUpToday = store.verbItemsTakenUpSince(dayStart);
    p.verbSummary = summaryFromRecent(p.verbItems, reviewsOf(recent, true), now);
    return p;
}

}  // namespace

LearnerProgress ProgressReader::nothingStudied(WallTime now) {
    LearnerProgress p;
    p.summary = summaryFromRecent({}, RecentReviews{}, now);
    return p;
}

ProgressReader::Reading ProgressReader::read(const std::filesystem::path& file, WallTime now,
                                             ProgressStore::Check check, bool ownerFolds, Part part) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !ec) return nothingStudied(now);
    auto store = ProgressStore::open(file, {.mode = ProgressStore::OpenMode::ReadOnly, .check = check});
    if (store && !ownerFolds && !(**store).foldedWith((**store).memoryModel())) {
        // Folded with another retention or parameters, and no recorder has folded it since (a
        // report run alone): folded by a writer first, then read. A folder that cannot be
        // written leaves the memories as they are.
        store->reset();
        const auto checked = ProgressStore::Check::PassedThisRun;
        if (auto writer = ProgressStore::open(file, {.check = checked}); !writer)
            diag::systemLog("The progress store was read without its memories folded again: " + writer.error().message);
        store = ProgressStore::open(file, {.mode = ProgressStore::OpenMode::ReadOnly, .check = checked});
    }
    if (!store) return failure(store.error().message);
    try {
        return readIn(**store, now, part);
    } catch (const SqliteError& e) {
        return failure(file.string() + ": " + e.what());
    }
}

Expected<ProgressReader::FitHistory> ProgressReader::readFitHistory(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !ec) return FitHistory{};
    auto store = ProgressStore::open(file, {.mode = ProgressStore::OpenMode::ReadOnly});
    if (!store) return tl::unexpected(store.error());
    try {
        ProgressStore::ReadTransaction read(**store);
        return FitHistory{(*store)->reviews(), (*store)->latestFit()};
    } catch (const SqliteError& e) {
        return failure(file.string() + ": " + e.what());
    }
}

// Counts one Request together with its copies, which share it through hold_: the count falls when
// the last copy is destroyed, not when run() returns. A null recorder is allowed and not counted.
struct ProgressReader::Request::Hold {
    explicit Hold(ProgressRecorder* r) : recorder(r) {
        if (!recorder) return;
        std::lock_guard lock(outstanding().mutex);
        ++outstanding().count[recorder];
    }
    ~Hold() {
        if (!recorder) return;
        std::lock_guard lock(outstanding().mutex);
        if (--outstanding().count[recorder] == 0) outstanding().count.erase(recorder);
        outstanding().done.notify_all();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    ProgressRecorder* recorder;
};

ProgressReader::Request::Request(ProgressRecorder* recorder)
    : hold_(std::make_shared<Hold>(recorder)), now_(hold_->recorder ? hold_->recorder->now() : systemWallTime()) {}

bool ProgressReader::Request::readsStore() const { return hold_->recorder != nullptr; }

ProgressRecorder* ProgressReader::Request::recorder() const { return hold_->recorder; }

ProgressReader::Reading ProgressReader::Request::run(Part part) const {
    ProgressRecorder* recorder = hold_->recorder;
    if (!recorder) return nothingStudied(now_);
    recorder->flush();  // what was recorded before the request counts (and the store is open)
    return read(recorder->file(), now_,
                recorder->storeChecked() ? ProgressStore::Check::PassedThisRun : ProgressStore::Check::WholeFile, true,
                part);
}

Expected<ProgressReader::FitHistory> ProgressReader::Request::runFitHistory() const {
    ProgressRecorder* recorder = hold_->recorder;
    if (!recorder) return FitHistory{};
    recorder->flush();
    return readFitHistory(recorder->file());
}

std::optional<std::filesystem::path> ProgressReader::Request::file() const {
    if (!hold_->recorder) return std::nullopt;
    return hold_->recorder->file();
}

void ProgressReader::waitForRequestsOf(const ProgressRecorder* recorder) {
    std::unique_lock lock(outstanding().mutex);
    // A thread that itself still keeps a Request of this recorder would wait here without end.
    outstanding().done.wait(lock, [recorder] { return !outstanding().count.contains(recorder); });
}

std::string ProgressReader::shortProblem(const std::string& problem, const ProgressRecorder* recorder) {
    if (!recorder) return problem;
    const std::string prefix = recorder->file().string() + ": ";
    return problem.starts_with(prefix) ? problem.substr(prefix.size()) : problem;
}

}  // namespace lexivo
