/*
 * Shows what there is to study, read from the progress store without holding up the screen.
 * refresh() numbers each request, takes the settings and has the figures worked out, on a worker
 * when there is a store to read; showRead() then puts them up through showPlan() and setLines(). A
 * notice about work not kept outranks the figures, so it is checked both when a read starts and
 * when its answer comes. The worker computes figures and leaves the labels to the task it hands
 * back.
 */
#include "ui/main/ProgressCard.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressReader.h"
#include "storage/ProgressRecorder.h"
#include "storage/StudyPreferences.h"
#include "storage/VerbDrillPreferences.h"
#include "study/StudyDay.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/RunLoop.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/FittedText.h"

#include <algorithm>

namespace lexivo {
namespace {

// "+12 due in other words" (appended, not concatenated: GCC 12 warns wrongly on "+" + string).
std::string elsewhereText(int count) {
    std::string text = "+";
    text += std::to_string(count);
    text += " due in other words";
    return text;
}

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// Counts study days, not hours: a next due time on the same or the following study day reads "next
// tomorrow", one three study days on reads "next in 3 days". With no next due time the phrase
// stands alone.
std::string allDoneText(const std::optional<WallTime>& nextDue, WallTime now) {
    std::string text = "All done for today";
    if (!nextDue) return text;
    const auto days = (studyDayOf(*nextDue) - studyDayOf(now)).count();
    if (days <= 1) return text + " \u00b7 next tomorrow";
    return text + " \u00b7 next in " + std::to_string(days) + " days";
}

}  // namespace

// What a read gives the card: the figures, or why there are none.
struct ProgressCard::Figures {
    StudyPlan::CardFigures counts;
    int verbForms = 0;  // the verb drill's due forms (its new ones wait in the drill)
    StudyChoice choice;
    WallTime now;
    std::optional<std::string> problem;
};

void ProgressCard::init(CGRect frame, ProgressRecorder* recorder) {
    // Stored before init(frame), because initWithFrame() ends in refresh(), which reads the store
    // through recorder_.
    recorder_ = recorder;
    init(frame);
}

void ProgressCard::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    const double W = frame.width, H = frame.height;
    // A card 150 high would give 42 and is capped at 30; one 80 high gives 22.4. The size is kept
    // because setLines() returns to it after a warning.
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
    stats_ = create<UIButton>(CGRectMake(0, 0, W, H * 0.62));
    stats_->setTag(kStatsButtonTag);
    addSubview(stats_);
    // Covers the same area as the stats button and is added after it, so while visible it takes
    // the tap; hidden, it lets the tap through to the stats.
    notice_ = create<UIButton>(CGRectMake(0, 0, W, H * 0.62));
    notice_->setTag(kNoticeButtonTag);
    notice_->addTarget(this, &ProgressCard::dismissNotice, UIControlEventTouchUpInside);
    notice_->setHidden(true);
    addSubview(notice_);
    refresh();
}

void ProgressCard::refresh() {
    // If reads 4 and 5 are both under way, reads_ is 5, so the answer of read 4 is dropped
    // whenever it arrives.
    const std::uint64_t read = ++reads_;
    if (!showNotice()) setLines("", "", false);
    const ProgressReader::Request request(recorder_);
    auto& defaults = NSUserDefaults::standardUserDefaults();
    const StudyPlan::Settings settings = StudyPreferences::planSettings(defaults, request.now());
    const VerbDrill::Settings drill = VerbDrillPreferences::read(defaults);
    // Captures copies and not the card, so it can run on a worker while the card changes or goes
    // away.
    const auto figuresOf = [request, settings, drill] {
        // A choice of words builds the queue the review would, over the words read whole.
        const auto part = settings.choice.kind() == StudyChoice::Kind::All ? ProgressReader::Part::Card
                                                                           : ProgressReader::Part::CardWithWords;
        const ProgressReader::Reading reading = request.run(part);
        Figures figures{{}, 0, settings.choice, request.now(), std::nullopt};
        if (reading) {
            figures.counts = StudyPlan::cardFigures(*reading, settings, request.now());
            // From the drill's items and the verb table's first column: the whole grammar tables
            // (half a megabyte parsed on first use) would keep the first figures waiting.
            figures.verbForms = VerbDrill::dueForms(*reading, drill, request.now(), VerbDrill::tablesVerbCheck());
        } else {
            figures.problem = reading.error().message;
        }
        return figures;
    };
    if (!request.readsStore()) {  // nothing to read (views tested alone): at once
        showRead(figuresOf());
        return;
    }
    // A weak pointer, so a slow read does not keep a removed card alive.
    const std::weak_ptr<ProgressCard> self = sharedThis<ProgressCard>();
    runInBackground([figuresOf, self, read]() -> RunLoop::Task {
        const Figures figures = figuresOf();
        return [self, read, figures] {
            const auto card = self.lock();
            if (card && read == card->reads_) card->showRead(figures);
        };
    });
}

void ProgressCard::showRead(const Figures& figures) {
    if (showNotice()) return;  // written since: what was not kept comes first
    if (figures.problem) {
        setLines("Progress cannot be read:", ProgressReader::shortProblem(*figures.problem, recorder_), true);
        return;
    }
    showPlan(figures.counts, figures.verbForms, figures.choice, figures.now);
}

void ProgressCard::dismissNotice(UIButton&) {
    // Silences just the set-aside notice: showNotice() looks for a reason for not saving first, so
    // that one still shows.
    setAsideSeen_ = true;
    refresh();
}

// Work not kept, said before anything else; true when a notice shows.
bool ProgressCard::showNotice() {
    // Hidden first, so that just the set-aside notice, which can be tapped away, brings the button
    // back.
    notice_->setHidden(true);
    if (!recorder_) return false;
    if (const auto reason = recorder_->notSavingReason()) {
        setLines("Progress is not being saved:", *reason, true);
        return true;
    }
    const auto aside = recorder_->setAsideFile();
    if (!aside || setAsideSeen_) return false;
    setLines("Progress file was damaged; kept as", aside->filename().string(), true);
    notice_->setHidden(false);
    return true;
}

// With 20 due and 15 new the first line is "35 to review", or the choice's label before the 35
// when the learner studies a part of the words. With all words chosen and nothing due it reads "15
// new words".
void ProgressCard::showPlan(const StudyPlan::CardFigures& c, int verbForms, const StudyChoice& choice, WallTime now) {
    std::string first;
    if (c.due + c.newLeft == 0) first = allDoneText(c.nextDue, now);
    else if (choice.kind() != StudyChoice::Kind::All) first = choice.label() + ": " + std::to_string(c.due + c.newLeft);
    else if (c.due == 0) first = plural(c.newLeft, "new word", "new words");
    else first = std::to_string(c.due + c.newLeft) + " to review";
    if (verbForms > 0) first += " \u00b7 " + plural(verbForms, "verb form", "verb forms");
    std::string second = "new: " + std::to_string(c.newLeft) + " \u00b7 learnt: " + std::to_string(c.learnt) +
                         " \u00b7 " + plural(c.streak, "day in a row", "days in a row");
    // Words due elsewhere take the place of the learnt count and the streak, and held back words
    // go in front of either form: "5 held back · new: 3 · +12 due in other words".
    if (c.dueElsewhere > 0) second = "new: " + std::to_string(c.newLeft) + " \u00b7 " + elsewhereText(c.dueElsewhere);
    if (c.heldBack > 0) second = std::to_string(c.heldBack) + " held back \u00b7 " + second;
    setLines(first, second, false);
}

void ProgressCard::setLines(const std::string& first, const std::string& second, bool warning) {
    // The colour is set on each call, so that figures shown after a warning lose its colour.
    due_->setTextColor(warning ? warningTextColor() : UIColor::initWithWhite(0.3, 1));
    setFittedText(*due_, first, UIFont::fontWithName(assets::fontAvenirMedium, warning ? 18 : dueFontSize_), 12);
    setFittedText(*detail_, second, UIFont::fontWithName(assets::fontAvenirBook, 14), 10);
}

}  // namespace lexivo
