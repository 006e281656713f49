/*
 * Builds the card's views once, then answers a tap by changing the FlashCard first and redrawing
 * from it, so the card holds the word and side and the label only shows them. Buttons and label
 * carry tags: keys press the buttons through theirs, and the label is found by its own when it is
 * replaced. The set of starred words is a copy of the kept ones, read when a new card is drawn
 * without going back to the store. The card's position and side must be set before the speaker and
 * star are placed.
 */
#include "ui/panels/flash.h"

#include "storage/ProgressRecorder.h"
#include "ui/panels/Pronunciation.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/SpeakerButton.h"

#include <algorithm>

#include <vector>

namespace lexivo {
namespace {

constexpr double kCardRadius = 15;
constexpr double kWideScreen = 700;  // wider panels get a card of fixed size
constexpr double kWideCard = 400;
constexpr double kWordFontSize = 32;
constexpr double kNewCardFontSize = 30;
// Measured from the panel's bottom to the top of Next, so with its height of 40 there are 90 left
// below it.
constexpr double kNextBottomOffset = 130;
constexpr double kNextHeight = 40;
constexpr double kNextRadius = 20;

UIFont wordFont() { return UIFont::fontWithName(assets::fontAvenirMedium, kWordFontSize); }

}  // namespace

void flash::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
    const double W = frame.width, H = frame.height;

    // A panel 390 wide gets a card of 350 with 20 on either side; at exactly 700 the card is still
    // 660, and above that it is 400.
    viewWidth1 = W > kWideScreen ? kWideCard : W - 40;
    const double S = viewWidth1;
    xposition = (W - S) / 2;
    // The 60 lifts the card 30 above the middle, leaving room below for the speaker and Next: in a
    // 390 x 844 panel the card spans 217 to 567 and Next starts at 714.
    yposition = (H - S - 60) / 2;

    shareView1 = create<UIView>(CGRectMake(xposition, yposition, S, S));
    shareView1->setTag(kCardTag);
    shareView1->layer().setCornerRadius(kCardRadius);
    shareView1->setClipsToBounds(true);
    shareView1->setBackgroundColor(ColorS::tone8());
    shareView1->setTurnsOver(true);  // its side is drawn before a tap turns it
    addSubview(shareView1);

    card.draw();
    // Recorded when a card is drawn, not when it is turned, so flipping back and forth adds
    // nothing.
    recordStudy(card.english(), StudySource::Flash, std::nullopt);
    auto label = replaceWordLabel(card.english(), wordFont());
    label->setBackgroundColor(ColorS::tone8());

    // A sibling over the card rather than its child, so replacing the label never touches it. The
    // star is added later and so lies above it, keeping its corner from flipping the card.
    auto flipButton = create<UIButton>(CGRectMake(xposition, yposition, S, S));
    flipButton->addTarget(this, &flash::flipPush, UIControlEventTouchUpInside);
    flipButton->setTag(kFlipButtonTag);
    addSubview(flipButton);

    auto nextButton = create<UIButton>(CGRectMake((W - W / 2) / 2, H - kNextBottomOffset, W / 2, kNextHeight));
    nextButton->addTarget(this, &flash::flipPushNew, UIControlEventTouchUpInside);
    nextButton->setTitle("Next", UIControlStateNormal);
    nextButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    nextButton->setBackgroundColor(ColorS::tone8());
    nextButton->layer().setCornerRadius(kNextRadius);
    nextButton->setClipsToBounds(true);
    nextButton->layer().setBorderColor(ColorS::tone1().CGColor());
    nextButton->layer().setBorderWidth(1);
    nextButton->setTag(kNextButtonTag);
    addSubview(nextButton);
    addSpeakerButton(H - kNextBottomOffset);
    addStarButton();
}

void flash::addStarButton() {
    // In the card's top left corner, above the flip button: the word sits in the card's middle.
    starred_ = readStarredWords(ProgressRecorder::current());
    const double side = std::min(StarButton::size, viewWidth1 / 6);
    star_ = create<StarButton>(CGRectMake(xposition + 8, yposition + 8, side, side));
    star_->setTag(kStarButtonTag);
    star_->addTarget(this, &flash::starPush, UIControlEventTouchUpInside);
    star_->setStarred(starred_.contains(card.english()));
    addSubview(star_);
}

void flash::starPush(UIButton&) {
    const std::string english(card.english());
    const bool star = !starred_.contains(english);
    // The store is written before the set and the button change, so a failed write leaves both
    // untouched.
    if (!keepStar(ProgressRecorder::current(), english, star))
        return;  // the star stays as it was: what shows is what is kept
    if (star) starred_.insert(english);
    else starred_.erase(english);
    star_->setStarred(star);
}

void flash::starsChanged() {
    starred_ = readStarredWords(ProgressRecorder::current());
    // The star does not exist until initWithFrame has run; before that only the set is refreshed.
    if (star_) star_->setStarred(starred_.contains(card.english()));
}

void flash::addSpeakerButton(double nextButtonTop) {
    // Centred in the empty gap between the card and Next, so it covers neither.
    const double cardBottom = yposition + viewWidth1;
    const double gap = nextButtonTop - cardBottom;
    const double side = std::min(SpeakerButton::size, gap - 8);
    // A gap of 8 or less leaves no room for a button, and the panel then has none.
    if (side <= 0) return;
    auto speaker =
        create<SpeakerButton>(CGRectMake((frame().width - side) / 2, cardBottom + (gap - side) / 2, side, side));
    speaker->addTarget(this, &flash::speakPush, UIControlEventTouchUpInside);
    speaker->setTag(kSpeakerButtonTag);
    addSubview(speaker);
}

void flash::flipPush(UIButton&) {
    if (!shareView1) return;
    // The toolkit runs the step at once, as the transition starts; the drawing follows.
    UIView::transitionWithView(shareView1, flipDuration, UIViewAnimationOptionTransitionFlipFromBottom,
                               [this] { showOtherSide(); });
}

void flash::showOtherSide() {
    // Turned first, because both the word shown and the word spoken below depend on the side that
    // is up.
    card.flip();
    auto label = replaceWordLabel(card.shownWord(), wordFont());
    label->setBackgroundColor(UIColor::clearColor());
    if (speechSettings().speakOnFlip) speakShownWord();
}

void flash::flipPushNew(UIButton&) {
    if (!shareView1) return;
    card.draw();
    recordStudy(card.english(), StudySource::Flash, std::nullopt);
    // The English word is set directly, which relies on draw() leaving the English side up;
    // otherwise the speaker would say the other word.
    replaceWordLabel(card.english(), UIFont::fontWithName(assets::fontHelveticaNeue, kNewCardFontSize));
    if (star_) star_->setStarred(starred_.contains(card.english()));
}

void flash::speakPush(UIButton&) { speakShownWord(); }

void flash::speakShownWord() {
    if (card.spanishUp()) speakSpanish(card.spanish());
    else speakEnglish(card.english());
}

std::shared_ptr<UILabel> flash::replaceWordLabel(std::string_view text, const UIFont& font) {
    // Every label of the card goes, whatever put it there.
    for (const auto& child : std::vector(shareView1->subviews()))
        if (child->tag() == kWordLabelTag) child->removeFromSuperview();
    const double S = viewWidth1;
    auto label = create<UILabel>(CGRectMake(5, (S - 50) / 2, S - 10, 50));
    label->setText(std::string(text));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setTag(kWordLabelTag);
    shareView1->addSubview(label);
    return label;
}

UILabel* flash::wordLabel() const {
    if (!shareView1) return nullptr;
    // A view with the label's tag that is not a UILabel gives nullptr through the cast.
    for (const auto& child : shareView1->subviews())
        if (child->tag() == kWordLabelTag) return dynamic_cast<UILabel*>(child.get());
    return nullptr;
}

bool flash::keyDown(Key key) {
    switch (key) {
        case Key::Space:
        case Key::Return: pressControlWithTag(kFlipButtonTag); break;
        case Key::Right:
        case Key::N: pressControlWithTag(kNextButtonTag); break;
        case Key::S: pressControlWithTag(kSpeakerButtonTag); break;
        case Key::Asterisk: pressControlWithTag(kStarButtonTag); break;
        default: return BaseC::keyDown(key);
    }
    return true;
}

}  // namespace lexivo
