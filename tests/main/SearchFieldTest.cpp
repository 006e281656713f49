// The search field: every edit is logged and searched before the field applies it; the
// result labels show what the search decides.
#include "MainScreenFixture.h"
#include "ui/kit/Key.h"

namespace lexivo::testing {
namespace {

// Drives the main screen's search field through the window's text, key and paste events, then
// compares the field, the two result labels and the console lines. The fixture loads the screen,
// taps the field so that it takes the keys and empties the log, so a test starts with an editing
// field that holds "Seach". Tests that need an empty field press Backspace five times first. One
// test calls the delegate method directly, to choose the replaced range itself.
class SearchFieldTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        vc = load(375, 667);
        tapCentreOf(*vc->SearchField);
        ASSERT_TRUE(vc->SearchField->isEditing());
        log.clear();
    }
    // Sends one event per byte, so the text must be ASCII: a letter such as "á" would be split
    // into two broken pieces. Five letters give five separate edits.
    void type(const std::string& text) {
        for (char c : text) window->textInput(std::string(1, c));
    }
    void backspace(int times) {
        for (int i = 0; i < times; ++i) window->keyPress(Key::Backspace);
    }
    // Keeps the edit lines in order and drops others, such as the search's "match" lines.
    // Searching backwards from position 0 can match only at the start of a line.
    std::vector<std::string> editLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log.consoleLines())
            if (line.rfind("Text will change to: ", 0) == 0) lines.push_back(line);
        return lines;
    }

    std::shared_ptr<ViewController> vc;
};

TEST_F(SearchFieldTest, TypingAWordShowsItAndItsTranslation) {
    backspace(5);  // "Seach" away
    EXPECT_EQ(vc->SearchField->text(), "");
    // The five deletions log edit lines too; left in, they would come before the five expected
    // below.
    log.clear();
    type("house");
    EXPECT_EQ(vc->SearchField->text(), "house");
    EXPECT_EQ(vc->SearchResult1->text(), "house");
    EXPECT_EQ(vc->SearchResult2->text(), "casa");
    EXPECT_EQ(editLines(),
              (std::vector<std::string>{"Text will change to: h", "Text will change to: ho", "Text will change to: hou",
                                        "Text will change to: hous", "Text will change to: house"}));
    // The edit line comes before the search's own line.
    const auto& lines = log.consoleLines();
    // The index below is unsigned, so with fewer than two lines the subtraction would wrap round;
    // the assertion stops the test first.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Text will change to: house");
    EXPECT_EQ(lines.back(), "match house   house");
}

TEST_F(SearchFieldTest, DeletingBackToEmptyClearsFieldAndLabels) {
    backspace(5);
    type("house");
    log.clear();
    backspace(1);  // "hous" matches nothing: labels keep "house" / "casa"
    EXPECT_EQ(vc->SearchField->text(), "hous");
    EXPECT_EQ(vc->SearchResult1->text(), "house");
    EXPECT_EQ(vc->SearchResult2->text(), "casa");
    // Together with the single press above this makes five edits. The last leaves nothing after
    // the prefix, which still matches because it ends with the space.
    backspace(4);
    EXPECT_EQ(vc->SearchField->text(), "");
    EXPECT_EQ(vc->SearchResult1->text(), "");
    EXPECT_EQ(vc->SearchResult2->text(), "");
    EXPECT_EQ(editLines(),
              (std::vector<std::string>{"Text will change to: hous", "Text will change to: hou",
                                        "Text will change to: ho", "Text will change to: h", "Text will change to: "}));
}

TEST_F(SearchFieldTest, InitialTextTakesPartInTheSearch) {
    type("x");
    EXPECT_EQ(editLines(), std::vector<std::string>{"Text will change to: Seachx"});
    EXPECT_EQ(vc->SearchField->text(), "Seachx");
    EXPECT_EQ(vc->SearchResult1->text(), "");
    EXPECT_EQ(vc->SearchResult2->text(), "");
}

TEST_F(SearchFieldTest, EditsAreSeenWithTheRangeTheyReplace) {
    // Direct delegate calls, as the field makes them: ranges in UTF-16 units.
    const struct {
        const char* before;
        // Location, then length. In "más" the range {1, 1} covers "á", one UTF-16 unit but two
        // UTF-8 bytes, so counting bytes would cut the letter in half.
        NSRange range;
        const char* replacement;
        const char* line;
    } cases[] = {
        {"Seach", {5, 0}, "x", "Text will change to: Seachx"},
        {"Seach", {0, 5}, "", "Text will change to: "},
        {"más", {3, 0}, "!", "Text will change to: más!"},
        {"más", {1, 1}, "a", "Text will change to: mas"},
        {"😀a", {2, 1}, "b", "Text will change to: 😀b"},  // the emoji is two UTF-16 units
        {"ab", {0, 0}, "paste ", "Text will change to: paste ab"},
    };
    for (const auto& c : cases) {
        vc->SearchField->setText(c.before);
        log.clear();
        EXPECT_TRUE(vc->textFieldShouldChangeCharactersInRange(*vc->SearchField, c.range, c.replacement));
        EXPECT_EQ(editLines(), std::vector<std::string>{c.line});
    }
}

TEST_F(SearchFieldTest, PastedSpanishWordShowsItsEnglishWord) {
    backspace(5);
    // The paste arrives with its space in one piece. The first label shows the word as it was
    // entered and the second its translation, whichever language was typed.
    window->paste("acerca de");
    EXPECT_EQ(vc->SearchResult1->text(), "acerca de");
    EXPECT_EQ(vc->SearchResult2->text(), "about");
}

TEST_F(SearchFieldTest, TapOutsideTheFieldPutsTheKeyboardAway) {
    // At 375 points wide the field and the menu buttons begin at x 57, so x 10 hits neither.
    window->tap(CGPointMake(10, 100));
    settle();
    EXPECT_FALSE(vc->SearchField->isEditing());
    // Typing now goes nowhere.
    log.clear();
    type("a");
    EXPECT_TRUE(editLines().empty());
}

TEST_F(SearchFieldTest, APanelOverTheFieldTakesTheKeysUntilItIsClosed) {
    vc->MButtonA[1]->sendActionsForControlEvents(UIControlEventTouchUpInside);  // "Test"
    settle();
    type("abc");
    backspace(2);
    window->paste("house");
    EXPECT_EQ(vc->SearchField->text(), "Seach") << "nothing typed reaches the covered field";
    EXPECT_TRUE(editLines().empty());

    window->keyPress(Key::Escape);  // closes the panel as its Done button does
    // Lets run loop time pass for the closing. The assertion below must hold first, or the next
    // keys would still go to the panel; after it they reach the field without a new tap.
    RunLoop::main().advance(0.31);
    ASSERT_EQ(vc->view()->viewWithTag(ViewController::kPanelTag), nullptr);
    backspace(5);
    type("house");
    EXPECT_EQ(vc->SearchField->text(), "house");
    EXPECT_EQ(vc->SearchResult2->text(), "casa");
}

}  // namespace
}  // namespace lexivo::testing
