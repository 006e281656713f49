// The typing quiz panel: its views and their layout on the screens it is shown on, taps on its
// keys and commands reaching the quiz, the mark shown, and the desktop keyboard.

#include "tests/kit/KitFixture.h"

#include "support/Diagnostics.h"
#include "ui/kit/ScriptedRandom.h"
#include "ui/kit/UIImage.h"
#include "ui/panels/Test.h"
#include "ui/widgets/ColorS.h"

#include <memory>
#include <string>
#include <vector>

namespace lexivo::testing {
namespace {

// Each quiz here draws its words from a scripted random source, and the console lines it writes
// are captured. Tests can therefore name the exact words expected, count the draws and tell how
// many checks ran.
class TestPanelTest : public KitFixture {
protected:
    // A quiz on a 375 x 667 screen whose first two draws give "zone" / "zona" and the next two
    // "by" / "por".
    std::shared_ptr<lexivo::Test> openQuiz() {
        auto panel = create<lexivo::Test>(CGRectMake(0, 0, 375, 667));
        window->addSubview(panel);
        return panel;
    }
    // A frame is relative to the superview, so the bounds are converted to window coordinates
    // first. The tap then goes in through the window, as a finger's would, instead of calling the
    // button.
    void tapCentreOf(const UIView& view) {
        const CGRect f = view.convertRectToView(view.bounds(), window.get());
        window->tap(CGPointMake(CGRectGetMidX(f), CGRectGetMidY(f)));
    }
    // Finds each key by its title. The titles are lower case, so a capital or any other character
    // without a key taps nothing and raises no failure.
    void tapLetters(const lexivo::Test& panel, std::string_view letters) {
        for (const char letter : letters)
            for (const auto& key : panel.keys())
                if (key->currentTitle() == std::string(1, letter)) tapCentreOf(*key);
    }
    // Gives "none" when no image is set, so a missing mark can be compared like a named one.
    static std::string markOf(const lexivo::Test& panel) {
        const auto& image = panel.GoodImage->image();
        return image ? image->name() : "none";
    }

    // Opening a quiz uses 24 and 0; the first Next uses 1 and 144. A test that goes further needs
    // more values.
    std::shared_ptr<ScriptedRandom> random =
        std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{24, 0, 1, 144});
    // Must stay below the random member: members are initialised in the order they are declared,
    // and this one is built from it.
    ScopedRandomSource scopedRandom{random};
    diag::ScopedCapture capture;
};

TEST_F(TestPanelTest, BuildsItsViewsInOrderAndWritesTheDrawnWord) {
    auto panel = openQuiz();
    EXPECT_EQ(capture.consoleLines(), (std::vector<std::string>{"ww:zona", "ww: zone"}));
    EXPECT_EQ(panel->tag(), 100);
    EXPECT_EQ(panel->backgroundColor(), UIColor::whiteColor());

    const auto& views = panel->subviews();
    // Done, two cards, the mark, 26 keys and four commands make 34. The keys take indexes 4 to 29,
    // which is why the commands start at 30. The two labels are not counted, as they sit inside
    // the cards.
    ASSERT_EQ(views.size(), 1u + 2u + 1u + 26u + 4u);
    EXPECT_EQ(views[0], panel->doneb);
    EXPECT_EQ(views[1], panel->promptCard());
    EXPECT_EQ(views[2], panel->answerCard());
    EXPECT_EQ(views[3], panel->GoodImage);
    EXPECT_EQ(views[4], panel->keys().front());
    EXPECT_EQ(views[30], panel->commandButtons().front());
    EXPECT_EQ(panel->textview->superview(), panel->promptCard().get());
    EXPECT_EQ(panel->WriteText->superview(), panel->answerCard().get());

    const struct {
        const UILabel& label;
        const char* text;
        double size;
        bool white;
    } labels[] = {{*panel->textview, "zona", 35, true}, {*panel->WriteText, "Type the answer!", 30, true}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(l.label.text(), l.text);
        EXPECT_EQ(l.label.font().fontName(), "Helvetica Neue");
        EXPECT_EQ(l.label.font().pointSize(), l.size);
        EXPECT_EQ(l.label.textAlignment(), NSTextAlignment::Center);
        EXPECT_EQ(l.label.tag(), 1);
        if (l.white) {
            EXPECT_EQ(l.label.textColor(), UIColor::whiteColor());
        }
    }
    EXPECT_EQ(panel->promptCard()->backgroundColor(), ColorS::tone8());
    EXPECT_EQ(panel->answerCard()->backgroundColor(), ColorS::tone9());
    // No mark is set until an answer has been checked.
    EXPECT_FALSE(panel->GoodImage->image());
}

// S is the expected side of a key, rows holds the origin of the first key in each row, and U is
// the distance from one command to the next. At 375 wide, ten keys of 31 with gaps of 5 take 355,
// leaving 10 on each side. The second row starts half a key further in, at 25, and the third a
// whole key after that, at 56.
TEST_F(TestPanelTest, KeysAndCommandsFollowTheScreenSize) {
    const struct {
        double width, height;
        int notch, tallExtra;
        long S;
        CGPoint rows[3];
        double commandY;
        long U;
    } cases[] = {
        {375, 667, 0, 0, 31, {{10, 426}, {25, 465}, {56, 504}}, 552, 93},
        {375, 812, -20, 10, 31, {{10, 551}, {25, 590}, {56, 629}}, 677, 93},
        {768, 1024, 0, 10, 64, {{41, 652}, {73, 724}, {137, 796}}, 889, 192},  // 50 lower: wider than 600
        {601, 700, 0, 0, 50, {{28, 405}, {53, 463}, {103, 521}}, 585, 150},    // just wide enough for that
        {600, 700, 0, 0, 50, {{27, 355}, {52, 413}, {102, 471}}, 585, 150},
    };
    const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Both metrics are set before the panel is created, because the expected frames depend on
        // them.
        notchOffset = c.notch;
        tallScreenExtra = c.tallExtra;
        auto panel = create<lexivo::Test>(CGRectMake(0, 0, c.width, c.height));
        const double quarter = c.height * 0.25;
        EXPECT_TRUE(RectNear(panel->promptCard()->frame(), CGRectMake(10, 50, c.width - 20, quarter)));
        EXPECT_TRUE(RectNear(panel->answerCard()->frame(), CGRectMake(10, quarter + 70, c.width - 20, quarter)));
        // The mark straddles the two cards. At a height of 667 the quarter is 166.75, so the
        // prompt card ends at 216.75, the answer card starts at 236.75 and the mark runs from
        // 196.75 to 246.75.
        EXPECT_TRUE(RectNear(panel->GoodImage->frame(), CGRectMake(c.width / 2 - 25, quarter + 30, 50, 50)));
        EXPECT_TRUE(RectNear(panel->WriteText->frame(), panel->answerCard()->bounds()));
        EXPECT_TRUE(RectNear(panel->textview->frame(), panel->promptCard()->bounds()));
        EXPECT_EQ(panel->buttonsize, c.S);

        ASSERT_EQ(panel->keys().size(), 26u);
        const double S = static_cast<double>(c.S);
        for (std::size_t i = 0; i < 26; ++i) {
            // The rows hold 10, 9 and 7 keys. Index 19, the letter z, is therefore row 2, column
            // 0.
            const std::size_t row = i < 10 ? 0 : i < 19 ? 1 : 2;
            const std::size_t column = i - (row == 0 ? 0 : row == 1 ? 10 : 19);
            const auto& key = panel->keys()[i];
            EXPECT_TRUE(RectNear(
                key->frame(), CGRectMake(c.rows[row].x + static_cast<double>(column) * (S + 5), c.rows[row].y, S, S)))
                << "key " << letters[i];
            EXPECT_EQ(key->currentTitle(), std::string(1, letters[i]));
            // The tag is the key's index in the letters string, so the order of the keys and their
            // tags must change together.
            EXPECT_EQ(key->tag(), static_cast<long>(i));
        }
        const char* titles[] = {"<", "Clear", "Check", "Next"};
        ASSERT_EQ(panel->commandButtons().size(), 4u);
        for (long i = 0; i < 4; ++i) {
            const auto& button = panel->commandButtons()[static_cast<std::size_t>(i)];
            const double U = static_cast<double>(c.U);
            // Each command is inset by 2 on both sides of its share of the width. At 375 wide, U
            // is 93, so the buttons are 89 wide and start at 2, 95, 188 and 281.
            EXPECT_TRUE(RectNear(button->frame(), CGRectMake(U * static_cast<double>(i) + 2, c.commandY, U - 4, 50)));
            EXPECT_EQ(button->currentTitle(), titles[i]);
            EXPECT_EQ(button->tag(), i);
        }
    }
}

TEST_F(TestPanelTest, NothingOverlapsOnTheDeviceScreens) {
    // The metrics each screen gets from the main screen.
    const struct {
        const char* device;
        double width, height;
        int notch, tallExtra;
    } screens[] = {{"phone", 375, 667, 0, 0},          {"phone-small", 320, 568, 0, 0},
                   {"phone-notch", 375, 812, -20, 10}, {"phone-max", 414, 896, -20, 10},
                   {"phone-pro-max", 430, 932, 0, 10}, {"tablet", 768, 1024, 0, 10}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.device);
        notchOffset = s.notch;
        tallScreenExtra = s.tallExtra;
        auto panel = create<lexivo::Test>(CGRectMake(0, 0, s.width, s.height));
        // The first key is in the top row and the last in the bottom row, so these two give the
        // extent of the whole keyboard.
        const double keysTop = panel->keys().front()->frame().y;
        const double keysBottom = CGRectGetMaxY(panel->keys().back()->frame());
        const CGRect command = panel->commandButtons().front()->frame();
        EXPECT_LE(CGRectGetMaxY(panel->answerCard()->frame()), keysTop);
        EXPECT_LE(keysBottom, command.y);
        EXPECT_LE(CGRectGetMaxY(command), panel->doneb->frame().y);
        EXPECT_GE(panel->keys()[9]->frame().x, 0);  // the widest row fits the width
        EXPECT_LE(CGRectGetMaxX(panel->keys()[9]->frame()), s.width);
    }
}

TEST_F(TestPanelTest, TappedKeysSpellTheAnswerAndCheckShowsTheMark) {
    auto panel = openQuiz();
    tapLetters(*panel, "zon");
    EXPECT_EQ(panel->WriteText->text(), "zon");
    tapCentreOf(*panel->commandButtons()[2]);  // Check
    EXPECT_EQ(markOf(*panel), "wrong.png");
    EXPECT_EQ(panel->subviews().back(), panel->GoodImage) << "the mark comes to the front";
    // One wrong check does not lock the answer: the next letter is added to it and takes the mark
    // away.
    tapLetters(*panel, "e");
    EXPECT_EQ(markOf(*panel), "none");
    tapCentreOf(*panel->commandButtons()[2]);
    EXPECT_EQ(markOf(*panel), "good.png");
    EXPECT_TRUE(panel->quiz().boolGood());

    // Locked: letters, "<" and "Clear" change nothing; "Check" only writes its line.
    tapLetters(*panel, "q");
    tapCentreOf(*panel->commandButtons()[0]);
    tapCentreOf(*panel->commandButtons()[1]);
    tapCentreOf(*panel->commandButtons()[2]);
    EXPECT_EQ(panel->WriteText->text(), "zone");
    EXPECT_EQ(markOf(*panel), "good.png");
    // Each check writes the right answer, not what was typed: "zone" appears for the wrong "zon",
    // for the correct answer and for the check made while locked.
    EXPECT_EQ(capture.consoleLines(), (std::vector<std::string>{"ww:zona", "ww: zone", "zone", "zone", "zone"}));

    tapCentreOf(*panel->commandButtons()[3]);  // Next
    // Next takes the second scripted pair, "by" / "por".
    EXPECT_EQ(panel->textview->text(), "por");
    EXPECT_EQ(panel->WriteText->text(), "?");
    EXPECT_EQ(markOf(*panel), "none");
    // Nothing has been typed yet, so "<" must leave the "?" standing instead of deleting it.
    tapCentreOf(*panel->commandButtons()[0]);
    EXPECT_EQ(panel->WriteText->text(), "?");
    tapLetters(*panel, "b");
    tapCentreOf(*panel->commandButtons()[1]);  // Clear
    // Clear leaves an empty line; the "?" does not come back.
    EXPECT_EQ(panel->WriteText->text(), "");
    EXPECT_EQ(panel->quiz().answer(), "");
}

TEST_F(TestPanelTest, SendersWithUnknownTagsDoNothing) {
    auto panel = openQuiz();
    // Letter tags run from 0 to 25, so -1 and 26 lie just outside them. The handlers are called
    // directly, as no button on the panel carries such tags.
    for (long tag : {-1L, 26L, 1000L}) {
        auto stray = create<UIButton>(CGRectMake(0, 0, 10, 10));
        stray->setTag(tag);
        panel->buttAddWithSender(*stray);
        if (tag != 26) panel->BSelectWithSender(*stray);
    }
    auto four = create<UIButton>(CGRectMake(0, 0, 10, 10));
    // Command tags run from 0 to 3, which makes 4 the first one past the end.
    four->setTag(4);
    panel->BSelectWithSender(*four);
    EXPECT_EQ(panel->WriteText->text(), "Type the answer!");
    // Still the two draws made on opening; a Next would have taken two more.
    EXPECT_EQ(random->draws(), 2u);
    EXPECT_EQ(capture.consoleLines().size(), 2u) << "no check ran";
}

TEST_F(TestPanelTest, TheKeyboardTypesLettersAndPressesTheCommands) {
    auto panel = openQuiz();
    EXPECT_TRUE(window->wantsTextInput());
    // Only z and o get through: the capital is lowered, while the hyphen, space, digit and
    // accented letter are dropped.
    window->textInput("Z-o 1é");
    window->keyPress(Key::N);  // letter keys come as text; their key events add nothing
    EXPECT_EQ(panel->WriteText->text(), "zo");
    window->textInput("nx");
    window->keyPress(Key::Backspace);
    EXPECT_EQ(panel->WriteText->text(), "zon");
    // Return acts as Check until the answer is right, and as Next after that.
    window->keyPress(Key::Return);
    EXPECT_EQ(markOf(*panel), "wrong.png");
    window->textInput("E");
    window->keyPress(Key::Return);
    EXPECT_EQ(markOf(*panel), "good.png");
    // A right answer locks the keyboard as well, so neither the letter nor Backspace changes
    // "zone".
    window->textInput("s");
    window->keyPress(Key::Backspace);
    EXPECT_EQ(panel->WriteText->text(), "zone");

    window->keyPress(Key::Return);  // on a right answer: Next
    EXPECT_EQ(panel->textview->text(), "por");
    EXPECT_EQ(panel->WriteText->text(), "?");
    // Two checks give two lines of "zone". The last Return was a Next, which adds none.
    EXPECT_EQ(capture.consoleLines(), (std::vector<std::string>{"ww:zona", "ww: zone", "zone", "zone"}));

    window->keyPress(Key::Escape);
    EXPECT_TRUE(panel->isClosing());
    // Closing takes time: the panel leaves its superview only once the loop has run for the close
    // duration.
    loop().advance(lexivo::Test::closeDuration);
    EXPECT_EQ(panel->superview(), nullptr);
}

TEST_F(TestPanelTest, ASecondWrongCheckOrAQuestionMarkShowsTheAnswerInTheWrongMarksColourUntilNext) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "?" : "second wrong check");
        // Each pass needs a new script, or the second would start where the first stopped. The
        // inner scope puts it in force over the fixture's source until the pass ends.
        random = std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{24, 0, 1, 144});
        ScopedRandomSource scoped(random);
        auto panel = openQuiz();
        tapLetters(*panel, "zo");
        if (byKey) {
            // A question mark gives the answer away at once, with no wrong check before it.
            window->textInput("?");
        } else {
            tapCentreOf(*panel->commandButtons()[2]);
            EXPECT_EQ(panel->WriteText->text(), "zo") << "one wrong check: the answer can still be mended";
            tapCentreOf(*panel->commandButtons()[2]);
        }
        EXPECT_EQ(panel->WriteText->text(), "zone");
        EXPECT_NE(panel->WriteText->textColor(), UIColor::whiteColor());
        EXPECT_EQ(markOf(*panel), "wrong.png");
        window->textInput("zone");  // locked until Next
        EXPECT_EQ(panel->WriteText->text(), "zone");
        EXPECT_FALSE(panel->quiz().boolGood());

        // Return means Next here although the answer was never right, because showing the answer
        // also ends the word.
        window->keyPress(Key::Return);  // Next
        EXPECT_EQ(panel->textview->text(), "por");
        EXPECT_EQ(panel->WriteText->text(), "?");
        // The colour has to be set back along with the text, or the next word would be typed in
        // the colour of a wrong answer.
        EXPECT_EQ(panel->WriteText->textColor(), UIColor::whiteColor());
        window->textInput("by");
        window->keyPress(Key::Return);
        EXPECT_EQ(markOf(*panel), "good.png");
        // Takes this pass's panel out of the window before the next pass opens its own.
        panel->removeFromSuperview();
    }
}

}  // namespace
}  // namespace lexivo::testing
