// The desktop keyboard: keys, typed and pasted text go to the first responder and bubble up
// through its parents to the window. An open panel is the first responder, so the field under
// it never sees them; Escape closes it as its Done button does and gives the keyboard back.

#include "KitFixture.h"

#include "ui/kit/UITextField.h"
#include "ui/widgets/BaseC.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lexivo::testing {
namespace {

// A panel that records what reaches it and hands everything else to the panel base.
class RecordingPanel : public BaseC {
public:
    std::vector<Key> keys;
    std::string typed;
    bool wantsText = false;
    bool keyDown(Key key) override {
        keys.push_back(key);
        return BaseC::keyDown(key);
    }
    bool typeText(std::string_view text) override {
        typed += text;
        return true;
    }
    bool wantsTextInput() const override { return wantsText; }
};

// A plain view that takes only the keys it is told to, and records every key that reaches it.
class KeyCatcher : public UIView {
public:
    bool canBecomeFirstResponder() const override { return true; }
    std::vector<Key> heard;
    std::vector<Key> handles;
    bool keyDown(Key key) override {
        heard.push_back(key);
        return std::find(handles.begin(), handles.end(), key) != handles.end();
    }
};

class KeyboardTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        root = create<UIView>(CGRectMake(0, 0, 375, 667));
        window->addSubview(root);
        field = create<UITextField>(CGRectMake(57, 473, 260, 50));
        root->addSubview(field);
        field->becomeFirstResponder();
    }
    std::shared_ptr<RecordingPanel> openPanel(UIView& parent) {
        auto panel = create<RecordingPanel>(CGRectMake(0, 0, 375, 667));
        parent.addSubview(panel);
        return panel;
    }
    std::shared_ptr<UIView> root;
    std::shared_ptr<UITextField> field;
};

TEST_F(KeyboardTest, APanelOverTheEditedFieldTakesTheKeysAndGivesThemBackWhenItCloses) {
    field->insertText("ca");
    auto panel = openPanel(*root);
    EXPECT_TRUE(panel->isFirstResponder()) << "a panel takes the keyboard as it opens";
    EXPECT_TRUE(window->textInput("abc"));
    EXPECT_TRUE(window->keyPress(Key::Backspace));
    EXPECT_TRUE(window->paste("house"));
    EXPECT_EQ(panel->typed, "abc");
    EXPECT_EQ(panel->keys, std::vector<Key>{Key::Backspace});
    EXPECT_EQ(field->text(), "ca");

    window->keyPress(Key::Escape);
    EXPECT_TRUE(field->isEditing()) << "the keyboard is back with the field as the panel slides away";
    window->textInput("sa");
    EXPECT_EQ(field->text(), "casa");
    EXPECT_EQ(panel->typed, "abc");
}

TEST_F(KeyboardTest, EscapeClosesTheTopmostPanelFirstAndTheNextDuringItsSlide) {
    auto outer = openPanel(*root);
    auto inner = openPanel(*outer);  // a panel opened by a panel, as the word table is
    window->keyPress(Key::Escape);
    EXPECT_TRUE(inner->isClosing());
    EXPECT_FALSE(outer->isClosing());
    window->keyPress(Key::Escape);  // during the slide: the panel beneath is next
    EXPECT_TRUE(outer->isClosing());
    EXPECT_EQ(inner->keys.size(), 1u);
    EXPECT_EQ(outer->keys.size(), 1u) << "the sliding panel's key did not bubble on";

    loop().advance(BaseC::closeDuration);
    EXPECT_EQ(outer->superview(), nullptr);
    EXPECT_EQ(inner->superview(), nullptr);
    EXPECT_TRUE(field->isEditing());
    window->keyPress(Key::Escape);  // no panel: the field stops editing
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(window->keyPress(Key::Escape)) << "nobody has the keyboard now";
}

TEST_F(KeyboardTest, APanelRemovedWithoutItsSlideGivesTheKeyboardBackToo) {
    auto outer = openPanel(*root);
    auto inner = openPanel(*outer);
    inner->removeFromSuperview();
    EXPECT_TRUE(outer->isFirstResponder());
    outer->removeFromSuperview();
    EXPECT_TRUE(field->isEditing());
}

TEST_F(KeyboardTest, KeysBubbleFromTheFirstResponderUpToTheWindowUntilOneTakesThem) {
    auto outer = create<KeyCatcher>(CGRectMake(0, 0, 375, 667));
    outer->handles = {Key::Up};
    root->addSubview(outer);
    auto inner = create<KeyCatcher>(CGRectMake(0, 0, 100, 100));
    inner->handles = {Key::Down};
    outer->addSubview(inner);

    ASSERT_TRUE(inner->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(window->keyPress(Key::Down));
    EXPECT_TRUE(outer->heard.empty()) << "taken by the first responder";
    EXPECT_TRUE(window->keyPress(Key::Up));
    EXPECT_EQ(outer->heard, std::vector<Key>{Key::Up}) << "passed on to the parent";
    EXPECT_FALSE(window->keyPress(Key::Left)) << "nobody up to the window took it";
    EXPECT_EQ(inner->heard, (std::vector<Key>{Key::Down, Key::Up, Key::Left}));

    // A field inside: while editing it has every key; at rest it passes them on.
    auto inside = create<UITextField>(CGRectMake(0, 0, 50, 20));
    inner->addSubview(inside);
    inside->becomeFirstResponder();
    EXPECT_TRUE(window->keyPress(Key::Up));
    EXPECT_EQ(inner->heard.size(), 3u);
    inside->resignFirstResponder();
    EXPECT_FALSE(window->keyPress(Key::Left)) << "no first responder: the window alone hears it";
    EXPECT_EQ(inner->heard.size(), 3u);
}

TEST_F(KeyboardTest, TheWindowWantsTextExactlyWhenTheFirstResponderDoes) {
    const UIView& asView = *window;  // the same answer through the view it is
    EXPECT_TRUE(window->wantsTextInput()) << "the field is being edited";
    EXPECT_TRUE(asView.wantsTextInput());
    auto panel = openPanel(*root);
    EXPECT_FALSE(window->wantsTextInput());
    EXPECT_FALSE(asView.wantsTextInput());
    panel->wantsText = true;
    EXPECT_TRUE(window->wantsTextInput());
    EXPECT_TRUE(asView.wantsTextInput());
    EXPECT_EQ(window->keyResponder(), panel);

    panel->close();
    EXPECT_EQ(window->keyResponder(), field);
    field->resignFirstResponder();
    EXPECT_EQ(window->keyResponder(), window);
    EXPECT_FALSE(asView.wantsTextInput());
}

}  // namespace
}  // namespace lexivo::testing
