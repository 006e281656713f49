#include "ui/panels/Test.h"

#include "storage/ProgressRecorder.h"
#include "support/Diagnostics.h"
#include "ui/panels/Pronunciation.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/ScreenMetrics.h"
#include "ui/widgets/SpeakerButton.h"

#include <algorithm>
#include <string>

namespace lexivo {

namespace {

constexpr double kCardCornerRadius = 12;
constexpr double kCommandHeight = 50;
// Wider panels (tablets) move the keyboard 50 points lower.
constexpr double kWideKeyboardWidth = 600;
// The speaker button's distance from the prompt card's top and right edges.
constexpr double kSpeakerInset = 8;

// The deep red of the wrong mark's rim: the English word shown after a miss is set in it.
const UIColor& wrongMarkColor() {
    static const UIColor color = UIColor::initWithRed(196 / 255.0, 78 / 255.0, 68 / 255.0, 1);
    return color;
}

}  // namespace

void Test::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
    viewWidth1 = frame.width;
    quiz_.start();
    diag::console("ww:" + std::string(quiz_.spanish()));
    diag::console("ww: " + std::string(quiz_.english()));
    buildCards(frame.height);
    buildKeys(frame.height);
    buildCommandButtons(frame.height);
}

void Test::buildCards(double H) {
    promptCard_ = create<UIView>(CGRectMake(10, 50, viewWidth1 - 20, H * 0.25));
    promptCard_->setBackgroundColor(ColorS::tone8());
    promptCard_->layer().setCornerRadius(kCardCornerRadius);
    promptCard_->setClipsToBounds(true);
    addSubview(promptCard_);

    answerCard_ = create<UIView>(CGRectMake(10, H * 0.25 + 70, viewWidth1 - 20, H * 0.25));
    answerCard_->setBackgroundColor(ColorS::tone9());
    answerCard_->layer().setCornerRadius(kCardCornerRadius);
    answerCard_->setClipsToBounds(true);
    addSubview(answerCard_);

    // The mark straddles the 20-point gap between the cards.
    GoodImage->setFrame(CGRectMake(viewWidth1 * 0.5 - 25, H * 0.25 + 30, 50, 50));

    textview->setFrame(promptCard_->bounds());
    textview->setText(std::string(quiz_.spanish()));
    textview->setTextAlignment(NSTextAlignment::Center);
    textview->setFont(UIFont::fontWithName(assets::fontHelveticaNeue, 35));
    textview->setTextColor(UIColor::whiteColor());
    textview->setTag(kLabelTag);
    promptCard_->addSubview(textview);

    // In the card's top right corner, above the centred word's line.
    const double side = std::min(SpeakerButton::size, promptCard_->bounds().height / 2 - 2 * kSpeakerInset);
    speaker_ = create<SpeakerButton>(
        CGRectMake(promptCard_->bounds().width - side - kSpeakerInset, kSpeakerInset, side, side));
    speaker_->addTarget(this, &Test::speakWord, UIControlEventTouchUpInside);
    promptCard_->addSubview(speaker_);

    WriteText->setFrame(answerCard_->bounds());
    WriteText->setText(quiz_.answerText());
    WriteText->setTextAlignment(NSTextAlignment::Center);
    WriteText->setFont(UIFont::fontWithName(assets::fontHelveticaNeue, 30));
    WriteText->setTextColor(UIColor::whiteColor());
    WriteText->setTag(kLabelTag);
    answerCard_->addSubview(WriteText);

    addSubview(GoodImage);
}

void Test::buildKeys(double H) {
    // Whole points throughout: sizes and halves are truncated, division truncates.
    const long width = static_cast<long>(bounds().width);
    const long S = static_cast<long>(bounds().width / 12);
    buttonsize = S;
    yposition = static_cast<long>(H - 80 - 5.5 * static_cast<double>(S)) + 10 + notchOffset;
    if (frame().width > kWideKeyboardWidth) yposition += 50;
    xposition = (width - 10 * S - 45) / 2;
    for (long i = 0; i < static_cast<long>(buttonstring.size()); ++i) {
        if (i == 10 || i == 19) {
            // The second and third rows are centred as if nine keys wide; the third is then
            // pushed one key to the right.
            yposition += S + 8;
            xposition = (width - 9 * S - 45) / 2;
            if (i == 19) xposition += S;
        }
        auto key = create<keyBButton>(CGRectMake(static_cast<double>(xposition), static_cast<double>(yposition),
                                                 static_cast<double>(S), static_cast<double>(S)));
        key->setTag(i);
        key->titleLabel()->setTextColor(UIColor::whiteColor());
        key->setTitle(std::string(1, buttonstring[static_cast<std::size_t>(i)]), UIControlStateNormal);
        key->addTarget(this, &Test::buttAddWithSender, UIControlEventTouchUpInside);
        addSubview(key);
        keys_.push_back(key);
        xposition += S + 5;
    }
}

void Test::buildCommandButtons(double H) {
    const long U = static_cast<long>(viewWidth1 * 0.25);
    // The extra counts twice, on purpose: the row rises with the Done button below it (whose top
    // is H - 60 - extra), and the gap between the two grows from 5 points to 5 + extra.
    const long Y = static_cast<long>(H - 110) - 5 - 2L * tallScreenExtra;
    for (long i = 0; i < static_cast<long>(commandTitles.size()); ++i) {
        auto button = create<MenuButton>(CGRectMake(static_cast<double>(U * i + 2), static_cast<double>(Y),
                                                    static_cast<double>(U - 4), kCommandHeight));
        button->addTarget(this, &Test::BSelectWithSender, UIControlEventTouchUpInside);
        button->setTitle(commandTitles[static_cast<std::size_t>(i)], UIControlStateNormal);
        button->setTag(i);
        addSubview(button);
        commands_.push_back(button);
    }
}

void Test::buttAddWithSender(UIButton& sender) {
    const long tag = sender.tag();
    if (tag < 0 || tag >= static_cast<long>(buttonstring.size())) return;
    quiz_.type(buttonstring[static_cast<std::size_t>(tag)]);
    showAnswer();
}

void Test::speakWord(UIButton&) { speakSpanish(quiz_.spanish()); }

void Test::BSelectWithSender(UIButton& sender) {
    switch (sender.tag()) {
        case DeleteLast: deleteAll(); break;
        case ClearAll: clear(); break;
        case CheckAnswer: Check(); break;
        case NextWord: Next(); break;
        default: break;
    }
}

void Test::deleteAll() {
    quiz_.removeLast();
    showAnswer();
}

void Test::clear() {
    quiz_.clear();
    showAnswer();
}

void Test::Check() {
    const bool settled = quiz_.boolGood() || quiz_.answerShown();
    // The word goes to the console on every check, also on a settled one.
    diag::console(quiz_.english());
    quiz_.check();
    if (settled) return;
    recordGrade();
    showAnswer();
    bringSubviewToFront(GoodImage.get());
}

void Test::revealAnswer() {
    if (quiz_.boolGood() || quiz_.answerShown()) return;
    quiz_.showAnswer();
    recordGrade();
    showAnswer();
    bringSubviewToFront(GoodImage.get());
}

void Test::recordGrade() {
    if (auto grade = quiz_.takeGrade()) recordStudy(grade->english, StudySource::Quiz, grade->grade);
}

void Test::Next() {
    quiz_.next();
    recordGrade();
    textview->setText(std::string(quiz_.spanish()));
    showAnswer();
}

void Test::showAnswer() {
    WriteText->setText(quiz_.answerText());
    WriteText->setTextColor(quiz_.answerShown() ? wrongMarkColor() : UIColor::whiteColor());
    switch (quiz_.mark()) {
        case TypingQuiz::Mark::None: GoodImage->setImage(nullptr); break;
        case TypingQuiz::Mark::Good: GoodImage->setImage(UIImage::imageNamed(assets::imageGood)); break;
        case TypingQuiz::Mark::Wrong: GoodImage->setImage(UIImage::imageNamed(assets::imageWrong)); break;
    }
}

bool Test::keyDown(Key key) {
    // Letters arrive as typed text; the key events of letters are left alone.
    switch (key) {
        case Key::Backspace: press(*commands_[DeleteLast]); break;
        case Key::Return: press(*commands_[quiz_.boolGood() || quiz_.answerShown() ? NextWord : CheckAnswer]); break;
        case Key::Tab: press(*speaker_); break;
        default: return BaseC::keyDown(key);
    }
    return true;
}

bool Test::typeText(std::string_view text) {
    for (const char c : text) {
        if (c == '?') {
            revealAnswer();
            continue;
        }
        const auto key = letterKey(c);  // a to z in either case; anything else is not on the keyboard
        if (!key) continue;
        const auto found = std::find(buttonstring.begin(), buttonstring.end(), *keyLetter(*key));
        if (found == buttonstring.end()) continue;
        press(*keys_[static_cast<std::size_t>(found - buttonstring.begin())]);
    }
    return true;
}

}  // namespace lexivo
