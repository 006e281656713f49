#include "ui/main/ProgressCard.h"

#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "study/CatalogueWords.h"
#include "study/ProgressSummary.h"
#include "study/ReviewQueue.h"
#include "study/StudyDay.h"
#include "ui/panels/Review.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"

#include <algorithm>

namespace lexivo {
namespace {

struct Counts {
    int due = 0;
    int newLeft = 0;
    int learnt = 0;
    int streak = 0;
    std::optional<WallTime> nextDue;
};

int failedNotDue(const std::vector<StudiedWord>& words, const std::vector<std::string>& failed, WallTime now) {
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
    int takenToday = 0;
    if (auto* recorder = ProgressRecorder::current()) {
        recorder->flush();  // what the closed panel recorded counts
        std::error_code ec;
        if (std::filesystem::exists(recorder->file(), ec)) {
            if (auto store = ProgressStore::open(recorder->file(), nullptr, ProgressStore::OpenMode::ReadOnly)) {
                words = store->words();
                reviews = store->reviews();
                takenToday = store->newWordsTakenUpSince(startOfStudyDay(studyDayOf(now)));
            }
        }
    }
    const ProgressSummary summary = ProgressSummary::of(words, reviews, now);
    // Words failed earlier today come back today too, though their schedule says tomorrow.
    c.due = summary.dueToday + failedNotDue(words, ReviewQueue::failedToday(reviews, now), now);
    c.learnt = summary.mature;
    c.streak = summary.dayStreak;
    const int unseen = static_cast<int>(catalogueEnglishWords().size()) - summary.inReview;
    c.newLeft = std::clamp(Review::newWordsPerDay() - takenToday, 0, std::max(0, unseen));
    for (const auto& word : words)
        if (word.memory.state == MemoryState::Review && word.memory.due &&
            (!c.nextDue || *word.memory.due < *c.nextDue))
            c.nextDue = word.memory.due;
    return c;
}

std::string whenText(WallTime due, WallTime now) {
    const auto days = (studyDayOf(due) - studyDayOf(now)).count();
    if (days <= 1) return "Next words due tomorrow";
    return "Next words due in " + std::to_string(days) + " days";
}

}  // namespace

void ProgressCard::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    const double W = frame.width, H = frame.height;
    due_ = create<UILabel>(CGRectMake(0, 0, W, H * 0.4));
    due_->setTextAlignment(NSTextAlignment::Center);
    due_->setFont(UIFont::fontWithName(assets::fontAvenirMedium, std::min(30.0, H * 0.28)));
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
    refresh();
}

void ProgressCard::refresh() {
    const WallTime now = studyNow();
    const Counts c = readCounts(now);
    if (c.due == 0 && c.newLeft == 0) {
        due_->setText("All done for today");
        detail_->setText(c.nextDue ? whenText(*c.nextDue, now) : std::string());
        return;
    }
    due_->setText(std::to_string(c.due) + " due today");
    detail_->setText("new: " + std::to_string(c.newLeft) + " \u00b7 learnt: " + std::to_string(c.learnt) + " \u00b7 " +
                     std::to_string(c.streak) + (c.streak == 1 ? " day in a row" : " days in a row"));
}

}  // namespace lexivo
