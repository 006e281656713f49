#include "ui/panels/Review.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "study/CatalogueWords.h"
#include "study/StudyDay.h"
#include "ui/kit/RandomSource.h"
#include "ui/panels/Pronunciation.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/FittedText.h"
#include "ui/widgets/SpeakerButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lexivo {
namespace {

constexpr double kTop = 20;
constexpr double kCountHeight = 30;
constexpr double kCardRadius = 15;
constexpr double kWideCard = 400;
constexpr double kGradeHeight = 50;
constexpr double kIntervalHeight = 20;
constexpr double kGap = 14;
constexpr double kWordFontSize = 32;
constexpr double kWarningHeight = 22;
constexpr double kUndoWidth = 64;

// What study more has added to the limit of new words, on which learner's day.
struct ExtraNewWords {
    StudyDay day{};
    int count = 0;
};

ExtraNewWords& extraNewWords() {
    static ExtraNewWords extra;
    return extra;
}

std::shared_ptr<UILabel> label(CGRect frame, double size, const UIColor& color,
                               const char* font = assets::fontAvenirMedium) {
    auto l = create<UILabel>(frame);
    l->setTextAlignment(NSTextAlignment::Center);
    l->setFont(UIFont::fontWithName(font, size));
    l->setTextColor(color);
    return l;
}

}  // namespace

void Review::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
    loadQueue();
    buildTopRow(frame.width);
    buildCard(frame.width);
    buildGradeButtons(frame.width);
    buildSummary(frame.width);
    showNext();
    showSavingState();
}

int Review::newWordsPerDay() {
    return StudyPreferences::read(NSUserDefaults::standardUserDefaults()).newWordsPerDay + extraNewWordsOn(studyNow());
}

void Review::forgetExtraNewWords() { extraNewWords() = {}; }

int Review::extraNewWordsOn(WallTime now) {
    const ExtraNewWords& extra = extraNewWords();
    return extra.day == studyDayOf(now) ? extra.count : 0;
}

void Review::loadQueue() {
    const WallTime now = studyNow();
    std::vector<StudiedWord> words;
    std::vector<std::string> order;
    const StudyPreferences prefs = StudyPreferences::read(NSUserDefaults::standardUserDefaults());
    ReviewQueue::Limits limits{.newWordsPerDay = prefs.newWordsPerDay + extraNewWordsOn(now),
                               .reviewsPerDay = prefs.reviewsPerDay};
    if (auto* recorder = ProgressRecorder::current()) {
        if (auto store = recorder->openForReading()) {
            words = store->words();
            order = store->newWordOrder();
            if (order.empty()) order = store->keepNewWordOrder(ReviewQueue::drawNewWordOrder(&randomUInt32));
            const WallTime dayStart = startOfStudyDay(studyDayOf(now));
            limits.newTakenUpToday = store->newWordsTakenUpSince(dayStart);
            limits.reviewsDoneToday = store->reviewsOfKnownWordsSince(dayStart);
        }
    }
    if (order.empty()) order = ReviewQueue::drawNewWordOrder(&randomUInt32);  // no store: this sitting only
    queue_.emplace(words, order, limits, now);
}

// The count in the middle, Undo at the left, and below them the line that says when progress
// is not being written.
void Review::buildTopRow(double W) {
    count_ = label(CGRectMake(20 + kUndoWidth, kTop, W - 40 - 2 * kUndoWidth, kCountHeight), 16, UIColor::grayColor());
    addSubview(count_);
    undo_ = create<UIButton>(CGRectMake(12, kTop, kUndoWidth, kCountHeight));
    undo_->setTitle("Undo", UIControlStateNormal);
    undo_->setTitleColor(ColorS::tone8(), UIControlStateNormal);
    undo_->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 15));
    undo_->layer().setCornerRadius(kCountHeight / 2);
    undo_->layer().setBorderColor(ColorS::tone8().CGColor());
    undo_->layer().setBorderWidth(1);
    undo_->setTag(kUndoButtonTag);
    undo_->addTarget(this, &Review::undoGrade, UIControlEventTouchUpInside);
    addSubview(undo_);
    warning_ = label(CGRectMake(10, kTop + kCountHeight, W - 20, kWarningHeight), 13, warningTextColor(),
                     assets::fontAvenirMedium);
    warning_->setHidden(true);
    addSubview(warning_);
}

void Review::buildCard(double W) {
    // The grade row and its intervals sit above the Done button; the card takes what is left.
    const double doneTop = doneb->frame().y;
    gradeTop_ = doneTop - kGap - kIntervalHeight - kGradeHeight;
    const double cardTop = kTop + kCountHeight + kWarningHeight + 4;
    const double S = W > 700 ? kWideCard : W - 40;
    const double cardHeight = std::min(S, gradeTop_ - kGap - cardTop);
    card_ = create<UIView>(CGRectMake((W - S) / 2, cardTop, S, cardHeight));
    card_->layer().setCornerRadius(kCardRadius);
    card_->setClipsToBounds(true);
    card_->setBackgroundColor(ColorS::tone8());
    addSubview(card_);
    word_ = label(CGRectMake(5, (cardHeight - 50) / 2, S - 10, 50), kWordFontSize, UIColor::whiteColor());
    card_->addSubview(word_);

    auto turn = create<UIButton>(card_->frame());
    turn->setTag(kCardButtonTag);
    turn->addTarget(this, &Review::turnCard, UIControlEventTouchUpInside);
    addSubview(turn);

    // In the card's top right corner, over the card's own button, so that a tap on it says the
    // word without turning the card.
    const double side = std::min(SpeakerButton::size, cardHeight / 4);
    const CGRect cardFrame = card_->frame();
    speaker_ = create<SpeakerButton>(CGRectMake(cardFrame.x + cardFrame.width - side - 8, cardFrame.y + 8, side, side));
    speaker_->setTag(kSpeakerButtonTag);
    speaker_->addTarget(this, &Review::speakWord, UIControlEventTouchUpInside);
    addSubview(speaker_);
}

void Review::speakWord(UIButton&) {
    if (queue_->finished()) return;
    if (turned_) speakSpanish(spanishFor(queue_->current()));
    else speakEnglish(queue_->current());
}

void Review::buildGradeButtons(double W) {
    const double slot = (W - 10) / 4;
    for (std::size_t i = 0; i < grades_.size(); ++i) {
        const double x = 5 + slot * static_cast<double>(i);
        auto button = create<MenuButton>(CGRectMake(x + 2, gradeTop_, slot - 4, kGradeHeight));
        button->setTitle(gradeTitles[i], UIControlStateNormal);
        button->setTag(gradeTag(static_cast<Grade>(i + 1)));
        button->addTarget(this, &Review::gradeCard, UIControlEventTouchUpInside);
        addSubview(button);
        grades_[i] = button;
        intervals_[i] = label(CGRectMake(x, gradeTop_ + kGradeHeight, slot, kIntervalHeight), 13, UIColor::grayColor(),
                              assets::fontAvenirBook);
        addSubview(intervals_[i]);
    }
}

void Review::buildSummary(double W) {
    const CGRect cardFrame = card_->frame();
    summary_ = create<UIView>(CGRectMake(20, cardFrame.y, W - 40, std::min(cardFrame.height, 220.0)));
    summary_->setBackgroundColor(ColorS::tone8());
    summary_->layer().setCornerRadius(25);
    summary_->setClipsToBounds(true);
    summary_->setHidden(true);
    addSubview(summary_);
    const double lineHeight = summary_->frame().height / 5;
    for (int i = 0; i < 4; ++i) {
        auto line =
            label(CGRectMake(10, lineHeight * (i + 0.5), W - 60, lineHeight), i == 0 ? 26 : 18, UIColor::whiteColor());
        summary_->addSubview(line);
        summaryLines_.push_back(line);
    }
    // In the grade row's place, which the summary leaves empty.
    const double width = std::min(260.0, W - 40);
    studyMore_ = create<MenuButton>(CGRectMake((W - width) / 2, gradeTop_, width, kGradeHeight));
    studyMore_->setTitle(std::to_string(kStudyMoreWords) + " more new words", UIControlStateNormal);
    studyMore_->setTag(kStudyMoreButtonTag);
    studyMore_->addTarget(this, &Review::studyMore, UIControlEventTouchUpInside);
    studyMore_->setHidden(true);
    addSubview(studyMore_);
}

void Review::showNext() {
    turned_ = false;
    for (auto& b : grades_) b->setHidden(true);
    for (auto& l : intervals_) l->setHidden(true);
    undo_->setHidden(!queue_->canUndo());
    if (queue_->finished()) {
        showSummary();
        return;
    }
    card_->setHidden(false);
    speaker_->setHidden(false);
    summary_->setHidden(true);
    studyMore_->setHidden(true);
    count_->setText(std::to_string(queue_->remaining()) + " to review");
    word_->setText(queue_->current());
    card_->setBackgroundColor(ColorS::tone8());
}

void Review::turnCard(UIButton&) {
    if (turned_ || queue_->finished()) return;
    turned_ = true;
    UIView::transitionWithView(card_, flipDuration, UIViewAnimationOptionTransitionFlipFromBottom,
                               [this] { word_->setText(std::string(spanishFor(queue_->current()))); });
    const WallTime now = studyNow();
    for (std::size_t i = 0; i < grades_.size(); ++i) {
        grades_[i]->setHidden(false);
        intervals_[i]->setHidden(false);
        const auto grade = static_cast<Grade>(i + 1);
        intervals_[i]->setText(ReviewQueue::intervalText(queue_->intervalDaysFor(grade, now)));
    }
}

void Review::gradeCard(UIButton& sender) {
    const auto grade = gradeFromValue(kFirstGradeTag - sender.tag() + 1);
    if (!turned_ || !grade || queue_->finished()) return;
    const WordGrade graded = queue_->grade(*grade, studyNow());
    recordStudy(graded.english, StudySource::Review, graded.grade);
    showNext();
    showSavingState();
}

void Review::undoGrade(UIButton&) {
    const auto english = queue_->undo();
    if (!english) return;
    recordUndo(*english, StudySource::Review);
    showNext();
}

void Review::studyMore(UIButton&) {
    if (!queue_->finished()) return;
    const int added = queue_->addNewWords(kStudyMoreWords);
    const StudyDay today = studyDayOf(studyNow());
    ExtraNewWords& extra = extraNewWords();
    if (extra.day != today) extra = {today, 0};
    extra.count += added;
    showNext();
}

void Review::showSavingState() {
    const auto* recorder = ProgressRecorder::current();
    const auto reason = recorder ? recorder->notSavingReason() : std::nullopt;
    warning_->setHidden(!reason);
    if (reason) setFittedText(*warning_, "Progress is not being saved: " + *reason, warning_->font(), 10);
}

void Review::showSummary() {
    card_->setHidden(true);
    speaker_->setHidden(true);
    count_->setText("");
    summary_->setHidden(false);
    const int reviewed = queue_->reviewed();
    char share[64] = "";
    if (reviewed > 0) std::snprintf(share, sizeof share, "%.0f %% not Again", 100.0 * queue_->notAgain() / reviewed);
    const int tomorrow = queue_->dueTomorrow(studyNow());
    summaryLines_[0]->setText(reviewed > 0
                                  ? "Reviewed " + std::to_string(reviewed) + (reviewed == 1 ? " card" : " cards")
                                  : std::string("All done for today"));
    summaryLines_[1]->setText(share);
    summaryLines_[2]->setText(std::to_string(tomorrow) + (tomorrow == 1 ? " word" : " words") + " due tomorrow");
    const int held = queue_->heldBack();
    summaryLines_[3]->setText(held > 0 ? std::to_string(held) + (held == 1 ? " review" : " reviews") +
                                             " held back for the next days"
                                       : std::string());
    studyMore_->setHidden(false);
}

bool Review::keyDown(Key key) {
    if (const auto digit = keyDigit(key)) {
        if (*digit >= 1 && *digit <= 4 && turned_) pressControlWithTag(gradeTag(static_cast<Grade>(*digit)));
        return true;
    }
    switch (key) {
        case Key::U:
        case Key::Undo: pressControlWithTag(kUndoButtonTag); break;
        case Key::Plus:
            if (queue_->finished()) pressControlWithTag(kStudyMoreButtonTag);
            break;
        case Key::Space: pressControlWithTag(kCardButtonTag); break;
        case Key::S: pressControlWithTag(kSpeakerButtonTag); break;
        case Key::Return:
            if (turned_) pressControlWithTag(gradeTag(Grade::Good));
            break;
        default: return BaseC::keyDown(key);
    }
    return true;
}

bool Review::typeText(std::string_view text) {
    for (const char c : text) {
        if (c >= '1' && c <= '4' && turned_) pressControlWithTag(gradeTag(static_cast<Grade>(c - '0')));
        else if (c == 'u' || c == 'U') keyDown(Key::U);
        else if (c == '+') keyDown(Key::Plus);
    }
    return true;  // nothing typed reaches the screen under the panel
}

}  // namespace lexivo
