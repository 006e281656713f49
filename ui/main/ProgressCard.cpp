/*
 * Turns the learner's stored progress into the two lines of text shown above a Review button. A
 * refresh flushes the recorder, then lets a notice about unsaved or set-aside progress take both
 * lines; without one, it reads the store, counts what the review would give today and words the
 * result. The figures are gathered afresh on each refresh rather than adjusted in place. The
 * labels and buttons must exist before the first refresh, so the initialiser builds them and
 * refreshes last.
 */
#include "ui/main/ProgressCard.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/StudyPreferences.h"
#include "study/CatalogueWords.h"
#include "study/ProgressSummary.h"
#include "study/ReviewQueue.h"
#include "study/StudyChoice.h"
#include "study/StudyDay.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/FittedText.h"

#include <algorithm>

namespace lexivo {
namespace {

// The defaults stand when there is no store to read, except newLeft, which is worked out from the
// preferences even then.
struct Counts {
    int due = 0;           // due words the review would show today
    int heldBack = 0;      // due words the day's cap keeps for later
    int dueElsewhere = 0;  // due words the learner's choice leaves out
    int newLeft = 0;
    int learnt = 0;
    int streak = 0;
    std::optional<WallTime> nextDue;
};

// Counts the failed words that the due list would miss. One whose next date is tomorrow or later
// counts; one due again in ten minutes does not, so adding this to the due words does not count it
// twice.
int failedNotDue(const std::vector<StudiedWord>& words, const std::vector<std::string>& failed, WallTime now) {
    // The limit is the start of the next study day, not 24 hours from now. A failed word without a
    // due time counts as well.
    const WallTime tomorrow = startOfStudyDay(studyDayOf(now) + std::chrono::days(1));
    int count = 0;
    for (const auto& word : words)
        if (std::find(failed.begin(), failed.end(), word.english) != failed.end() &&
            !(word.memory.due && *word.memory.due < tomorrow))
            ++count;
    return count;
}

Counts readCounts(WallTime now) {
    Counts c;
    std::vector<StudiedWord> words;
    std::vector<GradedReview> reviews;
    const StudyPreferences prefs = StudyPreferences::read(NSUserDefaults::standardUserDefaults());
    ReviewQueue::Limits limits{.reviewsPerDay = prefs.reviewsPerDay};
    std::vector<std::string> starred;
    if (auto* recorder = ProgressRecorder::current()) {
        recorder->flush();  // what the closed panel recorded counts
        // With the error code, a failed check does not throw: it reads as no file, and the lists
        // stay empty.
        std::error_code ec;
        if (std::filesystem::exists(recorder->file(), ec)) {
            if (auto store = ProgressStore::open(recorder->file(), nullptr, ProgressStore::OpenMode::ReadOnly)) {
                words = store->words();
                reviews = store->reviews();
                // Both tallies run from the start of the study day, so what was done before it
                // does not use up today's limits.
                const WallTime dayStart = startOfStudyDay(studyDayOf(now));
                limits.newTakenUpToday = store->newWordsTakenUpSince(dayStart);
                limits.reviewsDoneToday = store->reviewsOfKnownWordsSince(dayStart);
                starred = store->starredWords();
            }
        }
    }
    const ProgressSummary summary = ProgressSummary::of(words, reviews, now);
    const ReviewQueue::DueWords due = ReviewQueue::dueWords(words, limits, now);
    // Words failed earlier today come back today too, though their schedule says tomorrow.
    c.due = static_cast<int>(due.shown.size()) + failedNotDue(words, ReviewQueue::failedToday(reviews, now), now);
    c.heldBack = due.heldBack;
    c.learnt = summary.mature;
    c.streak = summary.dayStreak;
    // Drops below zero if more words are in review than the catalogue holds, hence the max below:
    // clamp needs an upper bound no lower than its lower one.
    const int unseen = static_cast<int>(catalogueEnglishWords().size()) - summary.inReview;
    // With 20 new words a day, 5 extra and 8 taken up, 17 are left; if just 6 words are unseen, 6;
    // if 30 were taken up, 0.
    c.newLeft =
        std::clamp(prefs.newWordsPerDay + StudyPreferences::extraNewWordsOn(studyDayOf(now)) - limits.newTakenUpToday,
                   0, std::max(0, unseen));
    const StudyChoice choice = StudyPreferences::studyChoice(NSUserDefaults::standardUserDefaults());
    if (choice.kind() != StudyChoice::Kind::All) {
        // The cards of the choice that are not new, as the review would bring them.
        limits.newWordsPerDay = 0;
        // The queue replaces the counts made above for all words. Its new-word limit is zero
        // because showPlan adds newLeft to due, and new words would otherwise be counted twice.
        const ReviewQueue queue(words, {}, limits, now, {choice, {starred.begin(), starred.end()}});
        c.due = static_cast<int>(queue.remaining());
        c.heldBack = queue.heldBack();
        c.dueElsewhere = queue.dueElsewhere();
        if (choice.kind() == StudyChoice::Kind::Hardest) c.newLeft = 0;
    }
    // Finds the earliest date among words in the Review state, whatever the learner's choice, so
    // it may lie in the past.
    for (const auto& word : words)
        if (word.memory.state == MemoryState::Review && word.memory.due &&
            (!c.nextDue || *word.memory.due < *c.nextDue))
            c.nextDue = word.memory.due;
    return c;
}

// "+12 due in other words" (appended, not concatenated: GCC 12 warns wrongly on "+" + string).
std::string elsewhereText(int count) {
    std::string text = "+";
    text += std::to_string(count);
    text += " due in other words";
    return text;
}

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

std::string allDoneText(const std::optional<WallTime>& nextDue, WallTime now) {
    std::string text = "All done for today";
    if (!nextDue) return text;
    // Counts study days, not spans of 24 hours: a difference of 1 reads "next tomorrow", 3 reads
    // "next in 3 days". Zero or less, as when a due word is held back by the cap, also reads as
    // tomorrow.
    const auto days = (studyDayOf(*nextDue) - studyDayOf(now)).count();
    if (days <= 1) return text + " \u00b7 next tomorrow";
    return text + " \u00b7 next in " + std::to_string(days) + " days";
}

}  // namespace

void ProgressCard::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    const double W = frame.width, H = frame.height;
    dueFontSize_ = std::min(30.0, H * 0.28);
    due_ = create<UILabel>(CGRectMake(0, 0, W, H * 0.4));
    due_->setTextAlignment(NSTextAlignment::Center);
    due_->setFont(UIFont::fontWithName(assets::fontAvenirMedium, dueFontSize_));
    due_->setTextColor(UIColor::initWithWhite(0.3, 1));
    addSubview(due_);
    detail_ = create<UILabel>(CGRectMake(0, H * 0.4, W, H * 0.22));
    detail_->setTextAlignment(NSTextAlignment::Center);
    detail_->setFont(UIFont::fontWithName(assets::fontAvenirBook, 14));
    detail_->setTextColor(UIColor::grayColor());
    addSubview(detail_);
    const double buttonHeight = std::min(40.0, H * 0.3);
    review_ = create<ButtonR>(CGRectMake(W / 2 - 70, H - buttonHeight - 2, 140, buttonHeight));
    review_->setBackgroundColor(ColorS::tone8());
    review_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    review_->setTitle("Review", UIControlStateNormal);
    review_->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 17));
    review_->setTag(kReviewButtonTag);
    addSubview(review_);
    // Covers exactly the two labels (0.4 + 0.22 of the height) and is added after them, so it
    // takes the tap while the Review button below stays free.
    notice_ = create<UIButton>(CGRectMake(0, 0, W, H * 0.62));
    notice_->setTag(kNoticeButtonTag);
    notice_->addTarget(this, &ProgressCard::dismissNotice, UIControlEventTouchUpInside);
    notice_->setHidden(true);
    addSubview(notice_);
    refresh();
}

void ProgressCard::refresh() {
    // What the recorder has written, and whether it could, is what the card tells.
    if (auto* recorder = ProgressRecorder::current()) recorder->flush();
    if (!showNotice()) showPlan();
}

void ProgressCard::dismissNotice(UIButton&) {
    // Set before the refresh, because showNotice reads it to decide whether the notice comes back.
    setAsideSeen_ = true;
    refresh();
}

// Work not kept, said before anything else; true when a notice shows.
bool ProgressCard::showNotice() {
    // Hidden first, so each early return leaves no invisible button over the lines.
    notice_->setHidden(true);
    const auto* recorder = ProgressRecorder::current();
    if (!recorder) return false;
    // Comes before the set-aside file and leaves the button hidden: this warning cannot be tapped
    // away and lasts as long as the recorder gives a reason.
    if (const auto reason = recorder->notSavingReason()) {
        setLines("Progress is not being saved:", *reason, true);
        return true;
    }
    const auto aside = recorder->setAsideFile();
    if (!aside || setAsideSeen_) return false;
    setLines("Progress file was damaged; kept as", aside->filename().string(), true);
    notice_->setHidden(false);
    return true;
}

void ProgressCard::showPlan() {
    const WallTime now = studyNow();
    const Counts c = readCounts(now);
    const StudyChoice choice = StudyPreferences::studyChoice(NSUserDefaults::standardUserDefaults());
    std::string first;
    // With everything chosen, 15 due and 20 new give "35 to review", and 0 due and 20 new give "20
    // new words". A narrower choice puts its label before the sum.
    if (c.due + c.newLeft == 0) first = allDoneText(c.nextDue, now);
    else if (choice.kind() != StudyChoice::Kind::All) first = choice.label() + ": " + std::to_string(c.due + c.newLeft);
    else if (c.due == 0) first = plural(c.newLeft, "new word", "new words");
    else first = std::to_string(c.due + c.newLeft) + " to review";
    std::string second = "new: " + std::to_string(c.newLeft) + " \u00b7 learnt: " + std::to_string(c.learnt) +
                         " \u00b7 " + plural(c.streak, "day in a row", "days in a row");
    // Takes the place of the learnt and streak figures. With a cap as well, the line reads like "3
    // held back · new: 5 · +12 due in other words".
    if (c.dueElsewhere > 0) second = "new: " + std::to_string(c.newLeft) + " \u00b7 " + elsewhereText(c.dueElsewhere);
    if (c.heldBack > 0) second = std::to_string(c.heldBack) + " held back \u00b7 " + second;
    setLines(first, second, false);
}

void ProgressCard::setLines(const std::string& first, const std::string& second, bool warning) {
    // The colour is set on each call, so a warning's colour does not stay on the plan that follows
    // it.
    due_->setTextColor(warning ? warningTextColor() : UIColor::initWithWhite(0.3, 1));
    setFittedText(*due_, first, UIFont::fontWithName(assets::fontAvenirMedium, warning ? 18 : dueFontSize_), 12);
    setFittedText(*detail_, second, UIFont::fontWithName(assets::fontAvenirBook, 14), 10);
}

}  // namespace lexivo
