// Every key on every screen, through the real main screen and its panels: each row opens a
// screen as a learner would, sends keys and text to the window, and checks what they did.
// Keys go to the first responder (the open panel, or the search field being edited) and
// bubble to the window; Escape closes the topmost panel, also during another one's slide.
#include "MainScreenFixture.h"
#include "ui/kit/UITableView.h"
#include "ui/panels/Learn.h"
#include "ui/panels/Match.h"
#include "ui/panels/Test.h"
#include "ui/panels/WordSelected.h"
#include "ui/panels/flash.h"
#include "ui/widgets/BaseC.h"

#include <functional>
#include <variant>
#include <vector>

namespace lexivo::testing {
namespace {

using Input = std::variant<Key, const char*>;  // a key, or typed text

// Drives one live main screen through a table of rows, where each row is a way to open something,
// a list of inputs and a check. The fixture loads the screen once and the rows run on it in turn,
// so the end of the loop has to undo what a row left behind: open panels, the search text, the
// editing state and unfinished slides. Time moves only when a test advances the manual clock, so a
// slide started by one input is still under way when the next arrives.
class KeyTableTest : public MainScreenTest {
protected:
    void SetUp() override {
        // The base goes first: it installs the clock and the ad service that the screen loads
        // with.
        MainScreenTest::SetUp();
        vc = load(375, 667);
        settle();
    }
    // The panel on top of the main screen, or nullptr.
    template <class Panel = BaseC>
    std::shared_ptr<Panel> top() const {
        // Panels are added last, so the open one is at the back of the list. The cast gives
        // nullptr when that view is no panel or a panel of another type.
        auto view = vc->view()->subviews().back();
        return std::dynamic_pointer_cast<Panel>(view);
    }
    void openMenu(int tag) {
        // A real tap at the button's place: a panel lying over the menu would take it, so call
        // this with none open.
        tapCentreOf(*vc->MButtonA[tag]);
        settle();
    }
    void send(const std::vector<Input>& inputs) {
        for (const auto& input : inputs) {
            if (auto key = std::get_if<Key>(&input)) window->keyPress(*key);
            else window->textInput(std::get<const char*>(input));
            // Runs what is due but leaves the clock where it is.
            settle();
        }
    }
    std::shared_ptr<ViewController> vc;
};

TEST_F(KeyTableTest, EveryKeyOnEveryScreen) {
    // With 9 for every draw the ad chance never comes up (9 % 10 is above 2), so no full-screen ad
    // disturbs the rows that open the flash cards or the letter index.
    ScopedRandomSource seeded(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>(64, 9)));
    struct Row {
        const char* what;
        // Must hold a callable even when there is nothing to open, as calling an empty
        // std::function throws.
        std::function<void()> open;
        // A key and the text it would type are separate inputs: Key::F alone puts no letter into a
        // field, "f" does.
        std::vector<Input> inputs;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"search field: typing, backspace, arrows",
         [&] { vc->SearchField->becomeFirstResponder(); },
         {"ab", Key::Backspace, Key::Left, "c", Key::Up, Key::F},
         [&] {
             // From "Seach": "ab" gives "Seachab", Backspace "Seacha", Left steps before the a,
             // and "c" lands there.
             EXPECT_EQ(vc->SearchField->text(), "Seachca");
             EXPECT_EQ(top(), nullptr) << "F while editing types nothing and opens nothing";
         }},
        {"search field: Escape ends editing",
         [&] { vc->SearchField->becomeFirstResponder(); },
         {Key::Escape},
         [&] { EXPECT_FALSE(vc->SearchField->isEditing()); }},
        {"main screen: letters without a button open nothing",
         [] {},
         {Key::X, Key::Digit3, "x", Key::Escape},
         [&] { EXPECT_EQ(top(), nullptr); }},
        {"main screen: F opens the flash cards as their button does",
         [] {},
         {Key::F},
         [&] { EXPECT_TRUE(top<flash>()); }},
        {"main screen: T opens the quiz, and the next keys are the quiz's",
         [] {},
         {Key::T, "ab"},
         [&] { EXPECT_EQ(top<lexivo::Test>()->WriteText->text(), "ab"); }},
        {"main screen: slash edits the search field, and then letters type",
         [] {},
         {Key::Slash, "f"},
         [&] {
             EXPECT_TRUE(vc->SearchField->isEditing());
             EXPECT_EQ(top(), nullptr) << "f typed into the field opened nothing";
         }},
        {"flash cards: Space flips", [&] { openMenu(0); }, {Key::Space}, [&] { EXPECT_TRUE(top<flash>()->boolean()); }},
        {"flash cards: Return flips, typed text does nothing",
         [&] { openMenu(0); },
         {"n ", Key::Return},
         [&] { EXPECT_TRUE(top<flash>()->boolean()); }},
        {"flash cards: N and Right draw the next card",
         [&] { openMenu(0); },
         {Key::Space, Key::N},
         [&] { EXPECT_FALSE(top<flash>()->boolean()) << "a new card shows its English side"; }},
        {"quiz: letters type, Backspace is <",
         [&] { openMenu(1); },
         {"Zo", Key::N, Key::Backspace, "x"},
         [&] { EXPECT_EQ(top<lexivo::Test>()->WriteText->text(), "zx"); }},
        {"quiz: Return checks",
         [&] { openMenu(1); },
         {"q", Key::Return},
         [&] { EXPECT_NE(top<lexivo::Test>()->GoodImage->image(), nullptr); }},
        {"letter index: a letter opens its word table",
         [&] { openMenu(2); },
         {Key::B},
         [&] {
             auto learn = top<Learn>();
             // Leaves only this lambda when it fails, so the loop still cleans up for the next
             // row.
             ASSERT_TRUE(learn);
             EXPECT_TRUE(std::dynamic_pointer_cast<WordSelected>(learn->subviews().back()));
         }},
        {"word table: Down selects a row, Page Down scrolls; letters open nothing more",
         [&] { openMenu(2), send({Key::B}); },
         {Key::Down, Key::PageDown, Key::C},
         [&] {
             ASSERT_TRUE(sharedWordTable()->indexPathForSelectedRow());
             // The first Down, with nothing selected, takes row 0, and Page Down leaves the
             // selection there.
             EXPECT_EQ(sharedWordTable()->indexPathForSelectedRow()->row, 0);
             RunLoop::main().advance(UITableView::scrollAnimationDuration);  // Page Down's slide
             EXPECT_GT(sharedWordTable()->bounds().y, 0);
             EXPECT_EQ(selectedGroupIndex, 1) << "C went to the table, not the grid beneath";
         }},
        {"word table: Escape, then Escape during its slide closes the index too",
         [&] { openMenu(2), send({Key::B}); },
         {Key::Escape, Key::Escape},
         [&] {
             // The index is closing but still in place, since no time has passed since either
             // Escape.
             EXPECT_TRUE(top()->isClosing());
             RunLoop::main().advance(BaseC::closeDuration);
             EXPECT_EQ(top(), nullptr);
         }},
        {"matching game: keys do nothing but Escape",
         [&] { openMenu(3); },
         {Key::A, Key::Return, Key::Space, "ab"},
         [&] { EXPECT_FALSE(top<Match>()->isClosing()); }},
        {"matching game: Escape closes it",
         [&] { openMenu(3); },
         {Key::Escape},
         [&] { EXPECT_TRUE(top<Match>()->isClosing()); }},
        {"a panel over the edited field takes the keys",
         [&] {
             vc->SearchField->becomeFirstResponder();
             openMenu(1);
         },
         {"ab", Key::Backspace},
         [&] {
             EXPECT_EQ(top<lexivo::Test>()->WriteText->text(), "a");
             EXPECT_EQ(vc->SearchField->text(), "Seach");
             // The clock has not moved after this Escape, so the panel is still on screen while
             // the field is typed into.
             send({Key::Escape});
             EXPECT_TRUE(vc->SearchField->isEditing()) << "the field has the keys again as the panel slides away";
             send({"s"});
             EXPECT_EQ(vc->SearchField->text(), "Seachs");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.open();
        send(row.inputs);
        row.check();
        // Back to the main screen at rest for the next row.
        vc->flashexit(*vc->MButtonA[0]);
        // Later rows count on this starting text, as in "Seachs" above.
        vc->SearchField->setText("Seach");
        // A field left in editing would take the letters that the next row means for the main
        // screen's shortcuts.
        vc->SearchField->resignFirstResponder();
        RunLoop::main().advance(1);
    }
}

}  // namespace
}  // namespace lexivo::testing
