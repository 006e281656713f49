// The desktop keyboard: keys and typed text go to the topmost open panel, Escape closes it as
// its Done button does, and only with no panel open does the search field get them.

#include "KitFixture.h"

#include "ui/widgets/BaseC.h"
#include "ui/kit/UITextField.h"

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
    void keyDown(Key key) override {
        keys.push_back(key);
        BaseC::keyDown(key);
    }
    void typeText(std::string_view text) override { typed += text; }
    bool wantsTextInput() const override { return wantsText; }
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

TEST_F(KeyboardTest, AnOpenPanelTakesKeysAndTextThatTheFieldUnderItNeverSees) {
    auto panel = openPanel(*root);
    window->textInput("abc");
    window->keyPress(Key::Backspace);
    window->paste("house");
    EXPECT_EQ(panel->typed, "abc");
    EXPECT_EQ(panel->keys, std::vector<Key>{Key::Backspace});
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isEditing()) << "the field is only covered";

    panel->removeFromSuperview();
    window->textInput("casa");
    EXPECT_EQ(field->text(), "casa");
}

TEST_F(KeyboardTest, EscapeClosesTheTopmostPanelFirstAndSkipsOneAlreadySliding) {
    auto outer = openPanel(*root);
    auto inner = openPanel(*outer);  // a panel opened by a panel, as the word table is
    window->keyPress(Key::Escape);
    EXPECT_TRUE(inner->isClosing());
    EXPECT_FALSE(outer->isClosing());
    window->keyPress(Key::Escape);  // during the slide: the panel beneath is next
    EXPECT_TRUE(outer->isClosing());
    EXPECT_EQ(inner->keys.size(), 1u);

    loop().advance(BaseC::closeDuration);
    EXPECT_EQ(outer->superview(), nullptr);
    EXPECT_EQ(inner->superview(), nullptr);
    window->keyPress(Key::Escape);  // no panel: the field stops editing
    EXPECT_FALSE(field->isEditing());
}

TEST_F(KeyboardTest, HiddenPanelsTakeNoKeysAndTextInputFollowsTheTopmostTaker) {
    EXPECT_TRUE(window->wantsTextInput()) << "the field is being edited";
    auto panel = openPanel(*root);
    EXPECT_FALSE(window->wantsTextInput());
    panel->wantsText = true;
    EXPECT_TRUE(window->wantsTextInput());
    EXPECT_EQ(window->keyboardView(), panel);

    panel->setHidden(true);
    EXPECT_EQ(window->keyboardView(), nullptr);
    window->textInput("x");
    EXPECT_EQ(field->text(), "x");
    EXPECT_TRUE(panel->typed.empty());
}

}  // namespace
}  // namespace lexivo::testing
