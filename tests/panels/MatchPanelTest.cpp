// The matching game panel: its clock row and board on several screens, taps through the window,
// a whole game to the result card and the store, and a panel closed mid-game letting go of its
// clock.

#include "MatchFixture.h"
#include "tests/kit/KitFixture.h"  // RectNear

#include "storage/SqliteDatabase.h"
#include "ui/widgets/ButtonR.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/LabelC.h"

#include <algorithm>

namespace lexivo::testing {
namespace {

// Plays the matching game through its window and compares views, log lines and stored times with
// exact values. open() builds a new panel and first closes the one before, so a test can run
// several screens or games in a row. Taps land on a button found by its code, whatever place the
// shuffle gave it, and time passes by advancing the run loop over a manual clock, so clock
// readings can be worked out beforehand. labelAt() throws for an index out of range or a view that
// is not a label, which fails the test instead of checking the wrong view.
const UILabel& labelAt(const UIView& parent, std::size_t index) {
    return dynamic_cast<const UILabel&>(*parent.subviews().at(index));
}

// The order of the subviews is part of what is checked: doneb, the clock bar, the caption and the
// time label come first, then the sixteen word buttons in board order. Other tests here reach the
// labels by these indexes.
TEST_F(MatchTest, APhoneScreenGetsTheClockRowAndACentredBoardOfSixteenWords) {
    Match& match = open(375, 667);
    EXPECT_EQ(match.tag(), 100);
    EXPECT_EQ(match.charTip, 1);
    EXPECT_EQ(match.yyTimer, 40);
    ASSERT_EQ(match.subviews().size(), 4u + 16u);
    EXPECT_EQ(match.subviews()[0].get(), match.doneb.get());

    // The bar is the screen width less 10 on each side, 375 - 20 = 355, and its radius of 20 is
    // half its height, so its ends are round.
    const UILabel& clockBar = labelAt(match, 1);
    EXPECT_EQ(clockBar.frame(), CGRectMake(10, 40, 355, 40));
    EXPECT_EQ(clockBar.backgroundColor(), ColorS::tone8());
    EXPECT_EQ(clockBar.layer().cornerRadius(), 20);
    EXPECT_TRUE(clockBar.clipsToBounds());
    EXPECT_EQ(clockBar.text(), "");
    const UILabel& caption = labelAt(match, 2);
    EXPECT_EQ(caption.frame(), CGRectMake(0, 40, 290, 40));
    EXPECT_EQ(caption.text(), "Time        ");
    EXPECT_EQ(caption.font(), UIFont::fontWithName("Avenir-Medium", 20));
    EXPECT_EQ(caption.textColor(), UIColor::whiteColor());
    EXPECT_EQ(caption.textAlignment(), NSTextAlignment::Center);
    EXPECT_EQ(match.subviews()[3].get(), match.timeLabel.get());
    EXPECT_EQ(match.timeLabel->frame(), CGRectMake(0, 40, 395, 40));
    EXPECT_EQ(match.timeLabel->text(), "");  // until the first tick

    // The board: top at 146, cells of 93.75, buttons inset 6 and 3, 81.75 square.
    ASSERT_EQ(match.SelectedB.size(), 16u);
    // Positions run row by row, four to a row. Position 5 is row 1, column 1: x = 93.75 + 6 =
    // 99.75 and y = 146 + 93.75 + 3 = 242.75. The top of 146 is half the height less half the
    // width, 333.5 - 187.5.
    EXPECT_TRUE(RectNear(match.SelectedB[0]->frame(), {6, 149, 81.75, 81.75}));
    EXPECT_TRUE(RectNear(match.SelectedB[5]->frame(), {99.75, 242.75, 81.75, 81.75}));
    EXPECT_TRUE(RectNear(match.SelectedB[15]->frame(), {287.25, 430.25, 81.75, 81.75}));
    for (std::size_t p = 0; p < 16; ++p) {
        const UIButton& b = *match.SelectedB[p];
        SCOPED_TRACE("position " + std::to_string(p));
        EXPECT_EQ(match.subviews()[4 + p].get(), &b);
        EXPECT_NE(dynamic_cast<const ButtonR*>(&b), nullptr);
        // The tag carries the word's code, so the button, the shuffled codes and the game's word
        // list have to agree at each position.
        EXPECT_EQ(b.tag(), match.intArray[p]);
        const std::string title(match.game.wordOf(b.tag()));
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(b.currentTitle(), title);
        EXPECT_EQ(b.titleLabel()->font(), UIFont::fontWithName("Avenir-Book", Match::wordFontSize(1, title)));
        EXPECT_EQ(b.currentTitleColor(), UIColor::blackColor());
        EXPECT_EQ(b.backgroundColor(), ColorS::tone1());
        EXPECT_EQ(b.layer().cornerRadius(), 12);
        EXPECT_TRUE(b.isEnabled());
    }
}

// The height has to be exactly 932: a screen half a point taller keeps the row at 40, so neither a
// "tall enough" test nor rounding would pass.
TEST_F(MatchTest, OnlyA932PointScreenLowersTheClockRow) {
    const struct {
        double width, height, clockY;
    } cases[] = {{430, 932, 55}, {414, 896, 40}, {375, 667, 40}, {430, 932.5, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height));
        Match& match = open(c.width, c.height);
        EXPECT_EQ(match.yyTimer, c.clockY);
        // Indexes 1 to 3 are the bar, the caption and the time label, which have to move together;
        // doneb at index 0 is left out.
        for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(match.subviews()[i]->frame().y, c.clockY);
        // The board stays centred on the screen whatever the clock does.
        EXPECT_NEAR(match.SelectedB[0]->frame().y - 3, c.height / 2 - c.width / 2, 1e-9);
    }
}

// Both edges are probed from each side: widths below 375 give class 3, 375 up to and including 700
// give class 1, and anything wider gives class 2. The height stays at 1024 throughout, so the
// width alone decides.
TEST_F(MatchTest, TheScreenWidthPicksTheSizeClassOfTheWordFonts) {
    const struct {
        double width;
        std::int64_t charTip;
    } cases[] = {{320, 3}, {374.5, 3}, {375, 1}, {700, 1}, {701, 2}, {768, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width));
        Match& match = open(c.width, 1024);
        EXPECT_EQ(match.charTip, c.charTip);
        for (const auto& b : match.SelectedB)
            EXPECT_EQ(b->titleLabel()->font().pointSize(), Match::wordFontSize(c.charTip, *b->currentTitle()));
    }
}

// Length is counted in characters as a reader sees them. The marked word has 12 code points and 14
// bytes but ten visible letters, so counting either of the others would give it the small size.
// Its literal is cut in pieces because an "a" straight after \x83 would be read as one more hex
// digit of the escape.
TEST_F(MatchTest, TenCharactersTakeTheLargerSizeElevenTheSmaller) {
    const std::string ten = "abcdefghij", eleven = "abcdefghijk";
    // Ten characters written with combining tildes: more code points and bytes, still ten.
    const std::string tenWithMarks =
        "man\xCC\x83"
        "anaman\xCC\x83"
        "a";
    const struct {
        std::int64_t charTip;
        double large, small;
    } cases[] = {{1, 15, 9}, {2, 23, 18}, {3, 13, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(Match::wordFontSize(c.charTip, ten), c.large) << c.charTip;
        EXPECT_EQ(Match::wordFontSize(c.charTip, tenWithMarks), c.large) << c.charTip;
        EXPECT_EQ(Match::wordFontSize(c.charTip, eleven), c.small) << c.charTip;
    }
}

// The clock ticks every 0.1 s and adds 0.1 to timeCounter, and the label cuts off the fraction of
// a second. Half a tick therefore shows nothing yet, and the first tick shows 00:00.
TEST_F(MatchTest, TheClockShowsItsFirstSecondOnTheEleventhTick) {
    Match& match = open(375, 667);
    RunLoop::main().advance(0.05);
    EXPECT_EQ(match.timeLabel->text(), "");
    RunLoop::main().advance(0.05);
    EXPECT_EQ(match.timeLabel->text(), "00:00");
    RunLoop::main().advance(0.9);
    // Ten additions of 0.1 in binary floating point end just short of 1, so the tenth tick still
    // shows 00:00 and only the eleventh, near 1.1, shows 00:01. The exact comparison holds as long
    // as the time is summed tick by tick; computing it as ticks times 0.1 would change it.
    EXPECT_EQ(match.timeCounter, 0.9999999999999999);
    EXPECT_EQ(match.timeLabel->text(), "00:00");
    RunLoop::main().advance(0.1);
    EXPECT_EQ(match.timeLabel->text(), "00:01");
    // 640 more ticks bring the counter to about 65.1, which is 1 minute and 5 seconds.
    RunLoop::main().advance(64);
    EXPECT_EQ(match.timeLabel->text(), "01:05");
}

// A pair is a code and ten times that code, in either order. The wrong cases cover two words of
// the same language on each side, and one of each language that do not belong together.
TEST_F(MatchTest, ASecondWordEitherPairsOrFreesTheFirst) {
    const struct {
        std::int64_t first, second;
        bool right;
    } cases[] = {{3, 30, true}, {30, 3, true}, {3, 4, false}, {30, 40, false}, {3, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        Match& match = open(375, 667);
        // The buttons are held from before the taps, because button() finds only those still on
        // the board and the checks below have to reach both whatever the game does with them.
        auto first = button(c.first);
        auto second = button(c.second);
        log.clear();
        tapCode(c.first);
        EXPECT_EQ(log.systemLogLines(), (std::vector<std::string>{"[]", "Select"}));
        EXPECT_FALSE(first->isEnabled());
        EXPECT_EQ(first->backgroundColor(), ColorS::tone2());
        const auto linesAfterFirst = log.systemLogLines().size();
        tapCentreOf(*first);  // disabled: sends nothing
        EXPECT_EQ(log.systemLogLines().size(), linesAfterFirst);

        tapCode(c.second);
        EXPECT_TRUE(match.Selected.empty());
        const std::string waiting = MatchingGame::selectedText({c.first});
        // Each tap logs the words waiting before it and then its outcome, so the line before last
        // names the first word alone.
        EXPECT_EQ(log.systemLogLines()[log.systemLogLines().size() - 2], waiting);
        if (c.right) {
            EXPECT_EQ(match.counter, 7);
            for (const auto& b : {first, second}) {
                EXPECT_FALSE(b->isEnabled());
                EXPECT_EQ(b->backgroundColor(), ColorS::tone2());
            }
            EXPECT_EQ(log.systemLogLines().back(), "111");
        } else {
            EXPECT_EQ(match.counter, 8);
            EXPECT_TRUE(first->isEnabled());
            EXPECT_EQ(first->backgroundColor(), ColorS::tone1());
            EXPECT_TRUE(second->isEnabled());
            EXPECT_EQ(second->backgroundColor(), ColorS::tone1());
            EXPECT_EQ(log.systemLogLines().back(), "222");
            // The freed word starts a pair again.
            tapCode(c.first);
            EXPECT_EQ(match.Selected, std::vector<std::int64_t>{c.first});
        }
        log.clear();
    }
}

// The result card's five labels: captions, then the best and the current time.
std::vector<std::string> cardTexts(const UIView& card) {
    std::vector<std::string> texts;
    // The cast to a reference throws on a view of another kind, so a card with anything but LabelC
    // children fails here.
    for (const auto& v : card.subviews()) texts.push_back(dynamic_cast<const LabelC&>(*v).text());
    return texts;
}

// Eight pairs at 4.7 s each make 37.6 s, which beats the stored 500. The time is a sum of 376
// ticks, so it is first compared with a tolerance; later checks use the panel's own value and can
// be exact.
TEST_F(MatchTest, TheEighthPairStopsTheClockStoresTheTimeAndShowsTheResultCard) {
    withStoredBest(500);
    Match& match = open(375, 667);
    playAllPairs(4.7);
    const double played = match.timeCounter;
    EXPECT_NEAR(played, 37.6, 1e-9);
    EXPECT_EQ(match.counter, 0);

    // The clock has stopped and lets go of the panel.
    EXPECT_FALSE(match.myTimer->isValid());
    // No timer at all may be left on the run loop, which also covers any that the removal of the
    // word buttons might have started.
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
    RunLoop::main().advance(2);
    EXPECT_EQ(match.timeCounter, played);

    // The store holds the new best, read back for the card.
    EXPECT_EQ(DataSaverC::loadBestTime(), played);
    EXPECT_EQ(match.currentlyBest, played);
    EXPECT_TRUE(log.systemLogHas("Time:   " + diag::formatDouble(played)));

    // Left: the clock row, the dim cover, doneb with a white title, the card. No word button.
    const auto& views = match.subviews();
    // doneb was the first subview during the game and now comes after the dim cover, so it lies
    // above the cover and can still be tapped.
    ASSERT_EQ(views.size(), 6u);
    EXPECT_EQ(views[2].get(), match.timeLabel.get());
    const UILabel& dim = labelAt(match, 3);
    EXPECT_EQ(dim.frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(dim.backgroundColor(), UIColor::blackColor());
    EXPECT_EQ(dim.alpha(), 0.3);
    EXPECT_EQ(views[4].get(), match.doneb.get());
    EXPECT_EQ(match.doneb->currentTitleColor(), UIColor::whiteColor());
    for (std::int64_t k = 1; k <= 8; ++k) EXPECT_FALSE(button(k) || button(10 * k)) << k;

    const UIView& card = *views[5];
    // The card leaves 20 on each side, 375 - 40 = 335, and is centred in height: (667 - 200) / 2 =
    // 233.5.
    EXPECT_EQ(card.frame(), CGRectMake(20, 233.5, 335, 200));
    EXPECT_EQ(card.backgroundColor(), ColorS::tone8());
    EXPECT_EQ(card.layer().borderColor(), ColorS::tone1());
    EXPECT_EQ(card.layer().borderWidth(), 1);
    EXPECT_EQ(card.layer().cornerRadius(), 25);
    EXPECT_TRUE(card.clipsToBounds());
    EXPECT_EQ(cardTexts(card), (std::vector<std::string>{"Time", "Best", "Current", "00:37.6", "00:37.6"}));
    // Each half of the card is 335 / 2 = 167.5 wide. An 80 wide caption is centred in its half at
    // (167.5 - 80) / 2 = 43.75, and 167.5 further right for the second; the title is centred on
    // the whole card at 127.5.
    const CGRect frames[] = {
        {127.5, 5, 80, 40}, {43.75, 55, 80, 40}, {211.25, 55, 80, 40}, {0, 75, 167.5, 100}, {167.5, 75, 167.5, 100}};
    const double sizes[] = {30, 15, 15, 40, 40};
    for (std::size_t i = 0; i < 5; ++i) {
        const UILabel& label = labelAt(card, i);
        EXPECT_EQ(label.frame(), frames[i]) << i;
        EXPECT_EQ(label.font(), UIFont::fontWithName("Avenir-Medium", sizes[i])) << i;
    }
}

// Played times are eight times secondsBetween, so 5 gives 40 and 6 gives 48. Where no record
// exists, loadBestTime() still gives 200 afterwards: the game updates a record but does not create
// one.
TEST_F(MatchTest, TheCardShowsTheBetterOfTheStoredAndThePlayedTime) {
    const struct {
        const char* what;
        std::optional<double> stored;
        double secondsBetween;
        const char* best;
        const char* current;
        double storedAfter;
    } cases[] = {
        {"a faster game", 42.0, 5, "00:40.0", "00:40.0", 40.0},
        {"a slower game", 42.0, 6, "00:42.0", "00:48.0", 42.0},
        // With nothing stored, this game's time is the best, as on a first game.
        {"no record in the store", std::nullopt, 5, "00:40.0", "00:40.0", 200},
        {"no store at all", std::nullopt, 5, "00:40.0", "00:40.0", 200},
        // A save that fails does not show the unsaved time as the best.
        {"a faster game whose save fails", 42.0, 5, "00:42.0", "00:40.0", 42.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStore();
        if (c.stored) withStoredBest(*c.stored);
        // The case's text steers the test: this exact name drops the store, and the word "fails"
        // in a name takes the lock below. Rewording a case can switch its setup off without an
        // error.
        if (std::string(c.what) == "no store at all") dropStore();
        std::unique_ptr<SqliteDatabase> writer;
        if (std::string(c.what).find("fails") != std::string::npos) {
            // A second connection to the same file holds the lock. It is opened after
            // withStoredBest(), whose own write would otherwise be blocked, and the record can
            // still be read for the card while the game's save cannot go through.
            writer = std::make_unique<SqliteDatabase>(
                DataPaths::underDataDirectory(dataDir).documentsDirectory / AppStores::kStoreFileName,
                SqliteDatabase::Mode::ReadWrite);
            writer->exec("BEGIN IMMEDIATE");  // holds the write lock through the game's save
        }
        Match& match = open(375, 667);
        playAllPairs(c.secondsBetween);
        // Closing the connection rolls its empty transaction back and frees the lock before the
        // store is read again below.
        writer.reset();
        ASSERT_EQ(match.subviews().size(), 6u);
        const auto texts = cardTexts(*match.subviews()[5]);
        EXPECT_EQ(texts[3], c.best);
        EXPECT_EQ(texts[4], c.current);
        EXPECT_NEAR(DataSaverC::loadBestTime(), c.storedAfter, 1e-9);
    }
}

// Every way out has to end with no owner of the panel and no timer left. A timer that kept the
// panel alive would show up as a weak pointer that does not expire.
TEST_F(MatchTest, AClosedOrRemovedPanelIsReleasedAndItsClockStops) {
    enum class Way { DoneButton, EscapeKey, RemovedFromParent, DoneAfterTheGame };
    const struct {
        const char* what;
        Way way;
    } cases[] = {{"Done", Way::DoneButton},
                 {"Escape", Way::EscapeKey},
                 {"removed as the main screen's flashexit: does", Way::RemovedFromParent},
                 {"Done on the result card", Way::DoneAfterTheGame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(375, 667);
        std::weak_ptr<Match> weakPanel = panel;
        // The label is held on its own so that its text can still be read once the panel is gone.
        std::shared_ptr<UILabel> timeLabel = panel->timeLabel;
        if (c.way == Way::DoneAfterTheGame) playAllPairs();
        // 1.55 s falls between two ticks, so the panel is closed while the next tick is still
        // pending.
        RunLoop::main().advance(1.55);

        switch (c.way) {
            case Way::DoneButton:
            case Way::DoneAfterTheGame: tapCentreOf(*panel->doneb); break;
            case Way::EscapeKey:
                // Other keys mean nothing to the game.
                for (const Key key : {Key::A, Key::Return, Key::Space}) window->keyPress(key);
                EXPECT_FALSE(panel->isClosing());
                EXPECT_TRUE(panel->Selected.empty());
                window->keyPress(Key::Escape);
                EXPECT_TRUE(panel->isClosing());
                break;
            case Way::RemovedFromParent: panel->removeFromSuperview(); break;
        }
        // The fixture's own pointer has to go first, or the panel could not be released. The wait
        // then outlasts the closing animation by 0.05 s.
        panel.reset();
        RunLoop::main().advance(Match::closeDuration + 0.05);
        EXPECT_TRUE(weakPanel.expired());
        EXPECT_EQ(RunLoop::main().timerCount(), 0u);

        const std::string shown = timeLabel->text();
        // Three seconds would change the shown time if the clock were still ticking.
        RunLoop::main().advance(3);
        EXPECT_EQ(timeLabel->text(), shown);
    }
}

TEST_F(MatchTest, BoardTraceLinesAreWrittenOnlyWhenTracing) {
    const auto boardLines = [this] {
        // A match at position 0 makes this a test for the prefix, so lines that merely mention the
        // board are not counted.
        return std::count_if(log.consoleLines().begin(), log.consoleLines().end(),
                             [](const std::string& line) { return line.rfind("board ", 0) == 0; });
    };
    diag::setTracing(false);
    open(375, 667);
    EXPECT_EQ(boardLines(), 0);
    // The log is not cleared between the two games; the count before was 0, so the 20 lines below
    // all come from the second. Tracing is a global switch and is turned off again straight after.
    diag::setTracing(true);
    open(375, 667);
    diag::setTracing(false);
    // Codes, groups, words, origin and one line per button.
    EXPECT_EQ(boardLines(), 4 + 16);
    EXPECT_TRUE(log.consoleHas("board origin: 0.0, 146.0"));
}

}  // namespace
}  // namespace lexivo::testing
