// Editing a text field: insertion at the caret, backspace by grapheme cluster, the delegate's
// UTF-16 ranges and its veto, paste, and the end of editing.

#include "KitFixture.h"

#include "ui/kit/UIImageView.h"
#include "ui/kit/UITextField.h"

#include <string>
#include <vector>

namespace lexivo::testing {
namespace {

// Follows an edit from the window to a text field: input sent to the window reaches the field that
// is first responder, which offers the change to its delegate and applies it if allowed. EditLog
// is that delegate; it records each offer together with the text as it stood, and its allow flag
// decides the answer. The tests compare three measures of the same text: bytes for the caret,
// UTF-16 units for the ranges, and whole grapheme clusters for what one key press covers. Caret
// blinking and the left view's layout are checked through the loop's clock and layout pass.
class EditLog : public UITextFieldDelegate {
public:
    struct Edit {
        NSRange range;
        std::string replacement;
        std::string textBefore;
    };
    std::vector<Edit> edits;
    bool allow = true;
    bool textFieldShouldChangeCharactersInRange(UITextField& field, NSRange range,
                                                std::string_view replacement) override {
        // The replacement is copied into a string because a string_view does not own its
        // characters and the log is read after the call has returned.
        edits.push_back({range, std::string(replacement), field.text()});
        return allow;
    }
};

class TextFieldTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        field = create<UITextField>(CGRectMake(50, 100, 260, 50));
        field->setText("Seach");
        field->setDelegate(log);
        window->addSubview(field);
    }
    // Set up with the fixture object, so it exists before SetUp() hands it to the field.
    std::shared_ptr<EditLog> log = std::make_shared<EditLog>();
    std::shared_ptr<UITextField> field;
};

TEST_F(TextFieldTest, TypingNeedsTheFieldToBeFirstResponder) {
    window->textInput("x");
    EXPECT_EQ(field->text(), "Seach");
    // The field covers x 50 to 310 and y 100 to 150, so this point is inside it.
    window->tap({100, 125});
    EXPECT_TRUE(field->isEditing());
    window->textInput("x");
    EXPECT_EQ(field->text(), "Seachx");
}

TEST_F(TextFieldTest, EditsAreOfferedWithUTF16RangesAndClustersGoWhole) {
    field->setText("");
    field->becomeFirstResponder();
    struct Step {
        const char* what;
        std::function<void()> act;
        NSRange range;
        std::string replacement;
        std::string after;
    };
    const std::string decomposed = "e\xCC\x81";                     // e + combining acute: one cluster, 2 units
    const std::string thumbs = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // thumbs up + skin tone: 4 units
    // The steps build on one another: each starts from the text the one before left. After "caf"
    // (3 units) the accented e fills units 3 and 4 and the emoji units 5 to 8, hence the backspace
    // ranges {5, 4} and {3, 2}.
    const std::vector<Step> steps = {
        {"type caf", [&] { window->textInput("caf"); }, {0, 0}, "caf", "caf"},
        {"type e + accent", [&] { window->textInput(decomposed); }, {3, 0}, decomposed, "caf" + decomposed},
        {"type an emoji", [&] { window->textInput(thumbs); }, {5, 0}, thumbs, "caf" + decomposed + thumbs},
        {"backspace the emoji", [&] { window->keyPress(Key::Backspace); }, {5, 4}, "", "caf" + decomposed},
        {"backspace the accented e", [&] { window->keyPress(Key::Backspace); }, {3, 2}, "", "caf"},
        {"paste", [&] { window->paste("\xC3\xA9 au lait"); }, {3, 0}, "\xC3\xA9 au lait", "caf\xC3\xA9 au lait"},
    };
    for (const auto& step : steps) {
        const std::size_t before = log->edits.size();
        step.act();
        // Exactly one offer per action: an accent or a skin tone must not turn up as a second
        // edit.
        ASSERT_EQ(log->edits.size(), before + 1) << step.what;
        EXPECT_EQ(log->edits.back().range, step.range) << step.what;
        EXPECT_EQ(log->edits.back().replacement, step.replacement) << step.what;
        EXPECT_EQ(field->text(), step.after) << step.what;
    }
}

TEST_F(TextFieldTest, TheDelegateSeesTheEditFirstAndMayRefuseIt) {
    field->becomeFirstResponder();
    log->allow = false;
    window->textInput("!");
    window->keyPress(Key::Backspace);
    EXPECT_EQ(field->text(), "Seach");
    ASSERT_EQ(log->edits.size(), 2u);
    EXPECT_EQ(log->edits[0].textBefore, "Seach") << "asked before the text changes";
    // The refused "!" left the caret behind the h, so backspace offers that letter: unit 4, length
    // 1. The refusal does not keep the edit from being logged.
    EXPECT_EQ(log->edits[1].range, (NSRange{4, 1}));
}

TEST_F(TextFieldTest, CaretMovesByClusterAndTypingInsertsThere) {
    field->setText("ae\xCC\x81z");
    field->becomeFirstResponder();
    // Five bytes for three clusters: one for a, three for e with its accent, one for z. The caret
    // therefore goes 5, 4, 1 in the two steps left.
    EXPECT_EQ(field->caretByteOffset(), 5u);
    window->keyPress(Key::Left);
    window->keyPress(Key::Left);
    EXPECT_EQ(field->caretByteOffset(), 1u) << "left over the z, then over e + accent";
    EXPECT_EQ(field->caretUTF16Offset(), 1u);
    window->textInput("b");
    EXPECT_EQ(field->text(), "abe\xCC\x81z");
    EXPECT_EQ(log->edits.back().range, (NSRange{1, 0}));
    window->keyPress(Key::Right);
    // The caret stood at 2, behind the new b; one step right crosses the three bytes of the
    // accented e.
    EXPECT_EQ(field->caretByteOffset(), 5u);
    window->keyPress(Key::Backspace);
    EXPECT_EQ(field->text(), "abz");
    // The caret is at 2 in "abz", so two of the four steps reach the start and the other two must
    // leave it there.
    window->keyPress(Key::Left);
    window->keyPress(Key::Left);
    window->keyPress(Key::Left);
    window->keyPress(Key::Left);
    window->keyPress(Key::Backspace);  // at the start: nothing to remove, nothing offered
    EXPECT_EQ(field->text(), "abz");
}

TEST_F(TextFieldTest, BadInputIsCleanedNotRefused) {
    field->setText("");
    field->becomeFirstResponder();
    // CR LF counts as one line break and gives one space, not two.
    window->paste("one\ntwo\r\nthree");
    EXPECT_EQ(field->text(), "one two three") << "one line";
    field->setText("");
    // The literal is split because a hex escape takes in every hex digit after it, and b is one:
    // "\xFFb" would be read as a single escape.
    window->textInput(
        std::string("a\xFF"
                    "b",
                    3));
    EXPECT_EQ(field->text(),
              "a\xEF\xBF\xBD"
              "b")
        << "broken UTF-8 becomes U+FFFD";
}

// However much arrives at once, the field keeps maximumLength UTF-16 units and drops the rest
// whole clusters at a time; the delegate is offered only what is kept.
TEST_F(TextFieldTest, TheFieldHoldsABoundedLengthAndDropsTheRestOfAPaste) {
    const std::size_t max = UITextField::maximumLength;
    const std::string as(max, 'a');
    // Lengths are in UTF-16 units. With 6 free, "ñandú " fits exactly (6 units, though 8 bytes).
    // With 1 free, the accented e and the emoji need 2 each and are left out; the x after the
    // accented e would fit, but nothing behind the first cluster that does not fit is taken.
    const struct {
        const char* what;
        std::string before;
        std::string pasted;
        std::string kept;  // what the edit adds; empty: no edit is offered
    } cases[] = {
        {"a paste of a megabyte", "", std::string(1 << 20, 'a'), as},
        {"a full field takes nothing more", as, "b", ""},
        {"what fits goes in", as.substr(6), "\u00f1and\u00fa \u00f1and\u00fa", "\u00f1and\u00fa "},
        {"an accent stays with its letter", as.substr(1), "e\u0301x", ""},
        {"a surrogate pair is not split", as.substr(1), "\U0001F600", ""},
        {"a paste of many lines", "", std::string(100000, '\n'), std::string(max, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field->setText(c.before);
        field->becomeFirstResponder();
        // Cleared just before the paste, so the log holds nothing but what this case offers.
        log->edits.clear();
        window->paste(c.pasted);
        EXPECT_EQ(field->text(), c.before + c.kept);
        if (c.kept.empty()) {
            EXPECT_TRUE(log->edits.empty());
        } else {
            ASSERT_EQ(log->edits.size(), 1u);
            EXPECT_EQ(log->edits[0].replacement, c.kept);
        }
        // Ends editing so that the next case gets its text while the field is idle and then starts
        // editing afresh.
        field->resignFirstResponder();
    }
    field->setText(std::string(3 * max, 'z'));
    EXPECT_EQ(field->text(), std::string(max, 'z')) << "set by the program: bounded too";
}

TEST_F(TextFieldTest, EndEditingResignsAndTheCaretBlinksOnlyWhileEditing) {
    window->tap({100, 125});
    ASSERT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isCaretVisible());
    loop().advance(UITextField::caretBlinkInterval);
    EXPECT_FALSE(field->isCaretVisible());
    loop().advance(UITextField::caretBlinkInterval);
    EXPECT_TRUE(field->isCaretVisible());
    window->textInput("x");
    // Stops short of a full interval after the key, before the restarted blink can hide the caret.
    loop().advance(UITextField::caretBlinkInterval * 0.9);
    EXPECT_TRUE(field->isCaretVisible()) << "typing shows the caret again and restarts the blink";

    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->isCaretVisible());
    loop().advance(5);
    EXPECT_FALSE(loop().nextDeadline().has_value()) << "no blinking once editing ended";
    // With no field editing any more, there is nothing to end and the answer is false.
    EXPECT_FALSE(window->endEditing(true));
}

// A view that keeps the keyboard and fills the field (the review's typed answer) still shows
// where the next letter goes: the caret at the end, blinking, steady while the text changes.
TEST_F(TextFieldTest, AFieldFilledByItsOwnerShowsItsCaretWhenAsked) {
    field->setShowsCaret(true);
    ASSERT_FALSE(field->isEditing());
    EXPECT_TRUE(field->isCaretVisible());
    EXPECT_EQ(field->caretByteOffset(), field->text().size());
    loop().advance(UITextField::caretBlinkInterval);
    EXPECT_FALSE(field->isCaretVisible());
    // The text changes while the caret is in its hidden phase, so seeing it again must come from
    // the change and not from the blink.
    field->setText("Seachx");
    EXPECT_TRUE(field->isCaretVisible()) << "a change shows the caret again";
    EXPECT_EQ(field->caretByteOffset(), field->text().size());
    EXPECT_FALSE(field->typeText("y")) << "the keys stay with the owner";

    field->setShowsCaret(false);
    EXPECT_FALSE(field->isCaretVisible());
    loop().advance(5);
    EXPECT_FALSE(loop().nextDeadline().has_value()) << "no blinking once it is not asked for";
}

TEST_F(TextFieldTest, EscapeAndRemovalEndEditing) {
    field->becomeFirstResponder();
    window->keyPress(Key::Escape);
    EXPECT_FALSE(field->isEditing());
    field->becomeFirstResponder();
    // Taking the field out of the window has to end editing as well, or keys would go on to a view
    // that is no longer shown.
    field->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
}

TEST_F(TextFieldTest, LeftViewSitsAtTheLeftEdgeVerticallyCentred) {
    auto container = create<UIView>(CGRectMake(0, 0, 38, 30));
    container->addSubview(create<UIImageView>(CGRectMake(5, 0, 30, 30)));
    field->setLeftView(container);
    EXPECT_TRUE(container->isHidden()) << "mode never until set";
    field->setLeftViewMode(UITextFieldViewMode::Always);
    EXPECT_FALSE(container->isHidden());
    EXPECT_EQ(container->frame(), CGRectMake(0, 0, 38, 30)) << "placed at the next layout";
    loop().runDue();
    // Centred in the 50-point field: (50 - 30) / 2 = 10. The text gets what is left of the width,
    // 260 - 38 = 222.
    EXPECT_EQ(container->frame(), CGRectMake(0, 10, 38, 30));
    EXPECT_EQ(field->textRect(), CGRectMake(38, 0, 222, 50));
    window->tap({60, 125});  // on the icon: still the field's touch
    EXPECT_TRUE(field->isEditing());
}

}  // namespace
}  // namespace lexivo::testing
