/*
 * Runs a timed matching game on a board of word buttons, four to a row. Building the panel starts
 * a repeating clock and deals the words; each button carries its word's code as its tag, which a
 * tap hands to the game. The game's outcome decides what is recorded and which buttons change
 * colour or can be tapped again. The tap that finishes the game stops the clock, updates the best
 * time and replaces the board with a result card; taking the panel off the view tree stops the
 * clock too.
 */
#include "ui/panels/Match.h"

#include "storage/DataSaverC.h"
#include "storage/ProgressRecorder.h"
#include "support/Diagnostics.h"
#include "ui/kit/TextClusters.h"
#include "ui/widgets/ButtonR.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/LabelC.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

namespace {

constexpr double kClockRowHeight = 40;
// The one screen height whose clock row sits lower, clear of its rounded corners.
constexpr double kTallPhoneHeight = 932;
constexpr double kTallPhoneClockY = 55;
// Titles up to this many characters take the larger size of their row.
constexpr std::size_t kShortTitle = 10;
// Word buttons carry their codes 1 to 80 as tags; the result removes tags in this range.
constexpr long kFirstWordTag = 1;
constexpr long kLastWordTag = 89;
// doneb's tag, inside that range, spared.
constexpr long kDoneTag = 33;

// The board's trace lines (written only while tracing).
void traceList(std::string_view label, const std::vector<std::int64_t>& values) {
    std::ostringstream line;
    line << label;
    // The separator comes before every value but the first, so 3 and 17 under "board codes: " read
    // "board codes: 3 17".
    for (std::size_t i = 0; i < values.size(); ++i) line << (i ? " " : "") << values[i];
    diag::trace(line.str());
}

void traceDeal(const std::vector<std::int64_t>& codes, const std::vector<std::int64_t>& groups,
               const std::vector<std::int64_t>& words, double x, double y) {
    traceList("board codes: ", codes);
    traceList("board groups: ", groups);
    traceList("board words: ", words);
    std::ostringstream origin;
    origin << "board origin: " << diag::formatDouble(x) << ", " << diag::formatDouble(y);
    diag::trace(origin.str());
}

void traceButton(std::size_t position, std::int64_t code, const std::string& title, const CGRect& r) {
    std::ostringstream line;
    line << "board button " << position << ": " << code << " \"" << title << "\" (" << diag::formatDouble(r.x) << ", "
         << diag::formatDouble(r.y) << ", " << diag::formatDouble(r.width) << ", " << diag::formatDouble(r.height)
         << ')';
    diag::trace(line.str());
}

}  // namespace

void Match::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
    const double W = frame.width;
    // Has to be settled before the clock bar and the two labels on it are built, since all three
    // take their top edge from yyTimer. Only this exact height counts.
    if (frame.height == kTallPhoneHeight) yyTimer = kTallPhoneClockY;

    auto clockBar = create<UILabel>(CGRectMake(10, yyTimer, W - 20, kClockRowHeight));
    clockBar->setBackgroundColor(ColorS::tone8());
    clockBar->layer().setCornerRadius(20);
    clockBar->setClipsToBounds(true);
    addSubview(clockBar);

    myTimer = NSTimer::scheduledTimerWithTimeInterval(kClockInterval, this, &Match::updateTimer, {}, true);
    buildClockRow(W);
    // buildBoard picks each title's font size by charTip, so this comes first.
    charTip = charTipForWidth(W);
    buildBoard();
}

// Caption and time are two centred labels over the same row, kept apart by their widths: at W =
// 375 the caption centres on 145 and the time on 197.5, always 52.5 points further right.
void Match::buildClockRow(double W) {
    auto clockCaption = create<UILabel>(CGRectMake(0, yyTimer, W - 85, kClockRowHeight));
    clockCaption->setTextAlignment(NSTextAlignment::Center);
    clockCaption->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 20));
    clockCaption->setTextColor(UIColor::whiteColor());
    clockCaption->setText("Time        ");
    addSubview(clockCaption);

    // Empty until the first tick, a tenth of a second after the panel is built.
    timeLabel = create<UILabel>(CGRectMake(0, yyTimer, W + 20, kClockRowHeight));
    timeLabel->setTextAlignment(NSTextAlignment::Center);
    timeLabel->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 20));
    timeLabel->setTextColor(UIColor::whiteColor());
    addSubview(timeLabel);
}

// Both limits are exclusive: widths from 375 to 700 give 1, 701 gives 2 and 374 gives 3.
std::int64_t Match::charTipForWidth(double width) {
    std::int64_t tip = 1;
    if (width > 700) tip = 2;
    if (width < 375) tip = 3;
    return tip;
}

// Length is counted in clusters, not bytes, so an accented letter counts once. With charTip 1, a
// title of 10 takes size 15 and one of 11 takes size 9.
double Match::wordFontSize(std::int64_t charTip, std::string_view title) {
    const bool shortTitle = TextClusters::clusterCount(title) <= kShortTitle;
    switch (charTip) {
        case 2: return shortTitle ? 23 : 18;
        case 3: return shortTitle ? 13 : 6;
        default: return shortTitle ? 15 : 9;
    }
}

void Match::buildBoard() {
    // The deal must precede the trace and the loop, which read the dealt codes.
    game.deal();
    // A W x W square of 4 x 4 cells, centred vertically.
    const double W = frame().width;
    const double H = frame().height;
    const double cell = W / 4;
    xposition = 0;
    // With W = 400 and H = 800 a cell is 100 and the rows start at 200, 300, 400 and 500. The
    // first button is then 88 x 88 at (6, 203), which leaves 12 points between neighbours both
    // ways.
    yposition = H / 2 - W / 2;
    if (diag::tracing()) traceDeal(intArray, TextArray, TextArray2, xposition, yposition);

    for (std::size_t p = 0; p < intArray.size(); ++p) {
        const std::int64_t code = intArray[p];
        const std::string title(game.wordOf(code));
        auto button = create<ButtonR>(CGRectMake(xposition + 6, yposition + 3, cell - 12, cell - 12));
        button->addTarget(this, &Match::touch, UIControlEventTouchUpInside);
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirBook, wordFontSize(charTip, title)));
        button->titleLabel()->setTextAlignment(NSTextAlignment::Center);
        // The tag ties the button to its word: touch passes it to the game, a wrong pair finds the
        // button to free by it, and showResult removes the board by it.
        button->setTag(static_cast<long>(code));
        button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        button->setBackgroundColor(ColorS::tone1());
        addSubview(button);
        SelectedB.push_back(button);
        if (diag::tracing()) traceButton(p, code, title, button->frame());

        xposition += cell;
        if (p % 4 == 3) {
            xposition = 0;
            yposition += cell;
        }
    }
}

// The clock is scheduled before timeLabel exists, hence the null check; the game's time advances
// either way.
void Match::updateTimer() {
    game.tick();
    if (timeLabel) timeLabel->setText(MatchingGame::clockText(timeCounter));
}

void Match::touch(UIButton& sender) {
    // Taken before game.tap, so that the log shows the selection as this tap found it.
    const std::string selectedBefore = MatchingGame::selectedText(Selected);
    const MatchingGame::TapOutcome outcome = game.tap(sender.tag());
    logTap(selectedBefore, outcome.kind);
    // Grades are recorded ahead of the switch, so those of the finishing pair are in before
    // endGame puts up the result.
    for (const WordGrade& grade : outcome.grades) recordStudy(grade.english, StudySource::Match, grade.grade);
    switch (outcome.kind) {
        case MatchingGame::TapKind::Select:
        case MatchingGame::TapKind::RightPair:
            sender.setBackgroundColor(ColorS::tone2());
            // A chosen or matched word takes no second tap; only a wrong pair enables a button
            // again.
            sender.setEnabled(false);
            if (outcome.finished) endGame();
            break;
        case MatchingGame::TapKind::WrongPair:
            // The second word is left as it was; only the first is freed.
            for (const auto& subview : subviews()) {
                auto* button = dynamic_cast<ButtonR*>(subview.get());
                // The cast passes over labels and other plain views, so only a ButtonR with the
                // released tag gets its colour back.
                if (!button || button->tag() != outcome.released) continue;
                button->setEnabled(true);
                button->setBackgroundColor(ColorS::tone1());
            }
            break;
        case MatchingGame::TapKind::Ignored: break;
    }
}

// An ignored tap logs nothing; any other logs two lines, the earlier selection and then the
// outcome.
void Match::logTap(const std::string& selectedBefore, MatchingGame::TapKind kind) {
    if (kind == MatchingGame::TapKind::Ignored) return;
    diag::systemLog(selectedBefore);
    switch (kind) {
        case MatchingGame::TapKind::Select: diag::systemLog("Select"); break;
        case MatchingGame::TapKind::RightPair: diag::systemLog("111"); break;
        case MatchingGame::TapKind::WrongPair: diag::systemLog("222"); break;
        case MatchingGame::TapKind::Ignored: break;
    }
}

// The order matters: the stopped clock fixes timeCounter for both the store and the card, and the
// best time is updated before showResult loads it, so a record set by this game can appear under
// "Best".
void Match::endGame() {
    myTimer->invalidate();
    DataSaverC::updateBestTime(timeCounter);
    showResult();
}

void Match::showResult() {
    const double W = frame().width;
    const double H = frame().height;
    // A copy: removing views changes the list being walked.
    const auto views = subviews();
    for (const auto& view : views) {
        const long tag = view->tag();
        // Views tagged outside the range, and doneb, stay in place beneath the result.
        if (tag >= kFirstWordTag && tag <= kLastWordTag && tag != kDoneTag) view->removeFromSuperview();
    }

    auto dimCover = create<UILabel>(CGRectMake(0, 0, W, H));
    dimCover->setBackgroundColor(UIColor::blackColor());
    dimCover->setAlpha(0.3);
    addSubview(dimCover);

    // The cover was added last and lies over everything, so doneb is raised above it and turned
    // white to show against the dimmed panel.
    bringSubviewToFront(doneb.get());
    doneb->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);

    auto resultCard = create<UIView>(CGRectMake(20, H / 2 - 100, W - 40, 200));
    resultCard->setBackgroundColor(ColorS::tone8());
    resultCard->layer().setBorderColor(ColorS::tone1().CGColor());
    resultCard->layer().setBorderWidth(1);
    resultCard->layer().setCornerRadius(25);
    resultCard->setClipsToBounds(true);
    addSubview(resultCard);

    // Label frames are relative to the card. With W = 400, C is 360: "Best" centres on 90 and
    // "Current" on 270, the middles of the two halves that hold their times.
    const double C = W - 40;
    addResultLabel(*resultCard, CGRectMake(C / 2 - 40, 5, 80, 40), "Time", 30);
    addResultLabel(*resultCard, CGRectMake(C / 4 - 40, 55, 80, 40), "Best", 15);
    addResultLabel(*resultCard, CGRectMake(3 * C / 4 - 40, 55, 80, 40), "Current", 15);
    // With nothing stored (no store, no record) this game's time is the best, as on a first game.
    currentlyBest = DataSaverC::loadBestTime(timeCounter);
    addResultLabel(*resultCard, CGRectMake(0, 75, C / 2, 100), MatchingGame::resultText(currentlyBest), 40);
    addResultLabel(*resultCard, CGRectMake(C / 2, 75, C / 2, 100), MatchingGame::resultText(timeCounter), 40);
}

void Match::addResultLabel(UIView& card, CGRect frame, std::string text, double fontSize) {
    auto label = create<LabelC>(frame);
    label->setFont(UIFont::fontWithName(assets::fontAvenirMedium, fontSize));
    label->setText(std::move(text));
    card.addSubview(label);
}

// Called when the panel is attached as well as when it is removed; only without a superview does
// the clock stop, which covers a game left unfinished.
void Match::didMoveToSuperview() {
    BaseC::didMoveToSuperview();
    // Off the tree the game is over: the timer lets go of the panel and no tick comes again.
    if (!superview()) myTimer->invalidate();
}

}  // namespace lexivo
