#pragma once
// The matching game panel, laid over the main screen by its "Match" menu button (tag 100, so
// that flashexit: finds it). A green clock bar counts up in tenths of a second over a 4 x 4
// board of eight English words and their eight Spanish translations, shuffled. A right pair
// turns grey and stays disabled; a wrong second tap frees the first word. The eighth pair
// stops the clock, offers the time to the stored best time and shows the result card. Each
// word's grade in the game (see MatchingGame) is recorded as it is decided.
//
// The rules live in MatchingGame (`game`); this class builds the views, forwards the taps and
// runs the clock. The clock also stops when the panel leaves the view tree, closed or removed
// before the game's end: the timer holds the panel, which would otherwise tick on unseen.

#include "study/MatchingGame.h"
#include "ui/kit/NSTimer.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UIImage.h"
#include "ui/kit/UILabel.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/BaseC.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

class Match : public BaseC {
public:
    static constexpr long kTag = 100;
    static constexpr double kClockInterval = 0.1;

    // The game's rules and their state; the fields below of the same names are that state.
    MatchingGame game{&randomUInt32};

    double xposition = 10;
    double yposition = 300;
    std::vector<std::int64_t>& intArray = game.intArray;
    std::vector<std::int64_t>& TextArray = game.TextArray;
    std::vector<std::int64_t>& TextArray2 = game.TextArray2;
    std::vector<std::int64_t>& Selected = game.Selected;
    std::vector<std::shared_ptr<UIButton>> SelectedB;  // the word buttons in board order
    std::int64_t& counter = game.counter;
    std::shared_ptr<NSTimer> myTimer = std::make_shared<NSTimer>();  // idle until the clock starts
    std::shared_ptr<UILabel> timeLabel;
    double& timeCounter = game.timeCounter;
    double currentlyBest = 0;
    std::int64_t charTip = 1;
    double yyTimer = 40;

    void initWithFrame(CGRect frame) override;

    // The action of the clock: one tick.
    void updateTimer();
    // The action of every word button.
    void touch(UIButton& sender);

    // "Avenir-Book" size of a word button's title for a size class and a title.
    static double wordFontSize(std::int64_t charTip, std::string_view title);
    // The size class of a panel width: 1 from 375 to 700, 2 above 700, 3 below 375.
    static std::int64_t charTipForWidth(double width);

protected:
    void didMoveToSuperview() override;

private:
    void buildClockRow(double W);
    void buildBoard();
    // A tap's system-log lines: the word waiting before it ("[]", "[30]"), then what it did.
    static void logTap(const std::string& selectedBefore, MatchingGame::TapKind kind);
    void endGame();
    void showResult();
    void addResultLabel(UIView& card, CGRect frame, std::string text, double fontSize);
};

}  // namespace lexivo
