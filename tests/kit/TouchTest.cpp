// Touches: hit-testing, touch-up-inside with its slop, disabled and hidden controls, weak
// targets, and tap recognizers that leave buttons, text fields and table rows their touches.

#include "KitFixture.h"

#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UITableView.h"
#include "ui/kit/UITapGestureRecognizer.h"
#include "ui/kit/UITextField.h"

#include <vector>

namespace lexivo::testing {
namespace {

// A target that counts its actions and remembers the sender's tag.
class Recorder : public UIView {
public:
    // Two counters let one recorder serve two senders: the fixture's button calls pressed(),
    // whatever a test adds calls tapped().
    int presses = 0;
    int taps = 0;
    // Starts at a value no button here has as its tag, so a 7 can only come from the sender.
    long lastTag = -1;
    void pressed(UIButton& sender) {
        ++presses;
        lastTag = sender.tag();
    }
    void tapped() { ++taps; }
};

// Gives a table enough rows to tap on and notes which ones the delegate is told about.
class RowSource : public UITableViewDataSource, public UITableViewDelegate {
public:
    std::vector<NSInteger> selected;
    NSInteger tableViewNumberOfRowsInSection(UITableView&, NSInteger) override { return 50; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
        return create<UITableViewCell>(UITableViewCellStyle::Default, std::nullopt);
    }
    void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
        selected.push_back(path.row);
    }
};

class TouchTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        root = create<UIView>(CGRectMake(0, 0, 375, 667));
        window->addSubview(root);
        recorder = create<Recorder>(CGRectZero);
        button = create<UIButton>(CGRectMake(100, 100, 100, 50));
        button->setTag(7);
        // Gets a raw pointer and does not keep the target alive, so the fixture holds the recorder
        // for as long as its presses matter.
        button->addTarget(recorder.get(), &Recorder::pressed, UIControlEventTouchUpInside);
        root->addSubview(button);
    }
    std::shared_ptr<UIView> root;
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<UIButton> button;
};

TEST_F(TouchTest, TouchUpInsideFiresOnlyWhenTheTouchEndsNearTheButton) {
    struct Case {
        const char* name;
        CGPoint down, up;
        int presses;
    };
    // The button spans x 100 to 200. Ending at 260, 60 points past the edge, still fires; at 300,
    // 100 points past, it does not. The slop helps only a touch that began on the button: one that
    // starts at x = 50 does nothing even if it ends inside.
    const Case cases[] = {
        {"tap inside", {150, 125}, {150, 125}, 1},          {"slide to an edge", {150, 125}, {199, 149}, 1},
        {"end within the slop", {150, 125}, {260, 125}, 1}, {"end past the slop", {150, 125}, {300, 125}, 0},
        {"begin outside", {50, 125}, {150, 125}, 0},
    };
    for (const auto& c : cases) {
        recorder->presses = 0;
        window->touchBegan(c.down);
        window->touchMoved(c.up);
        window->touchEnded(c.up);
        EXPECT_EQ(recorder->presses, c.presses) << c.name;
    }
    EXPECT_EQ(recorder->lastTag, 7) << "the action receives the button";
}

TEST_F(TouchTest, ButtonIsShownPressedOnlyWhileTheTouchIsNear) {
    window->touchBegan({150, 125});
    EXPECT_TRUE(button->isHighlighted());
    // 150 points past the right edge, well beyond the slop. Coming back shows the button pressed
    // again, so leaving does not end the touch.
    window->touchMoved({350, 125});
    EXPECT_FALSE(button->isHighlighted());
    window->touchMoved({150, 125});
    EXPECT_TRUE(button->isHighlighted());
    window->touchEnded({150, 125});
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(TouchTest, DisabledHiddenOrTransparentButtonsGetNothing) {
    auto beneath = create<UIButton>(CGRectMake(0, 0, 375, 667));
    beneath->addTarget(recorder.get(), &Recorder::tapped, UIControlEventTouchUpInside);
    // Index 0 puts it behind the fixture's button, so it gets the taps that the button does not
    // take.
    root->insertSubviewAtIndex(beneath, 0);

    button->setEnabled(false);
    window->tap({150, 125});
    EXPECT_EQ(recorder->presses, 0);
    EXPECT_EQ(recorder->taps, 1) << "the touch goes to the view beneath a disabled button";

    button->setEnabled(true);
    button->setHidden(true);
    window->tap({150, 125});
    EXPECT_EQ(recorder->presses, 0);

    button->setHidden(false);
    root->setHidden(true);
    window->tap({150, 125});
    EXPECT_EQ(recorder->presses, 0) << "a hidden parent hides its children";

    root->setHidden(false);
    button->setAlpha(0);
    window->tap({150, 125});
    EXPECT_EQ(recorder->presses, 0);

    button->setAlpha(1);
    window->tap({150, 125});
    EXPECT_EQ(recorder->presses, 1);
}

TEST_F(TouchTest, ButtonDisabledDuringItsTouchSendsNothing) {
    window->touchBegan({150, 125});
    // The touch began while the button was enabled; its state when the finger lifts is what
    // decides.
    button->setEnabled(false);
    window->touchEnded({150, 125});
    EXPECT_EQ(recorder->presses, 0);
}

TEST_F(TouchTest, ButtonTakenOutOfTheWindowDuringItsTouchSendsNothing) {
    window->touchBegan({150, 125});
    // The button still has its parent here and is cut off only because that parent left the
    // window, so its own superview alone cannot tell.
    root->removeFromSuperview();  // its panel was closed under the finger
    window->touchEnded({150, 125});
    EXPECT_EQ(recorder->presses, 0);

    window->addSubview(root);
    window->touchBegan({150, 125});
    // Leaving the window does not cancel the touch for good: where the button is when the finger
    // lifts counts.
    button->removeFromSuperview();
    root->addSubview(button);  // back in the window: the touch counts
    window->touchEnded({150, 125});
    EXPECT_EQ(recorder->presses, 1);
}

TEST_F(TouchTest, TheLastAddedViewIsOnTopAndLabelsLetTouchesThrough) {
    // Covers 90 to 140 both ways and the button starts at 100, so the point {120, 120} lies in
    // both.
    auto cover = create<UIButton>(CGRectMake(90, 90, 50, 50));
    cover->addTarget(recorder.get(), &Recorder::tapped, UIControlEventTouchUpInside);
    root->addSubview(cover);
    auto label = create<UILabel>(CGRectMake(100, 100, 100, 50));
    root->addSubview(label);

    window->tap({120, 120});  // under the label, on both buttons: the cover is on top
    EXPECT_EQ(recorder->taps, 1);
    EXPECT_EQ(recorder->presses, 0);
    root->bringSubviewToFront(button.get());
    window->tap({120, 120});
    EXPECT_EQ(recorder->presses, 1);
}

TEST_F(TouchTest, ATargetThatIsGoneIsNotCalledAndButtonsDoNotKeepIt) {
    std::weak_ptr<Recorder> weak = recorder;
    recorder.reset();
    EXPECT_TRUE(weak.expired());
    window->tap({150, 125});  // must not crash
    // The entry stays in the button's list after its target is gone; it just calls nobody.
    EXPECT_EQ(button->actionCount(), 1u);
}

TEST_F(TouchTest, AnActionMayRemoveItsOwnButton) {
    // Comes on top of the recorder's action, and both run for the one touch: presses is 1 although
    // the button was taken out.
    button->addAction([](UIControl& sender) { sender.removeFromSuperview(); }, UIControlEventTouchUpInside);
    std::weak_ptr<UIButton> weak = button;
    // Leaves the parent as the owner, so the action drops that reference in the middle of the
    // touch. The button has to live until the touch is dealt with and no longer.
    button.reset();
    window->tap({150, 125});
    EXPECT_EQ(recorder->presses, 1);
    EXPECT_TRUE(weak.expired()) << "removed and released after the touch";
    EXPECT_TRUE(root->subviews().empty());
}

TEST_F(TouchTest, TapRecognizerOnTheParentLeavesButtonsFieldsAndRowsTheirTouches) {
    // The recognizer sits on the parent of the button, field, table and label, so a tap on any of
    // them could reach it; the taps counter shows which ones do.
    root->addGestureRecognizer(create<UITapGestureRecognizer>(recorder.get(), &Recorder::tapped));
    auto field = create<UITextField>(CGRectMake(50, 200, 260, 50));
    root->addSubview(field);
    auto source = std::make_shared<RowSource>();
    auto table = create<UITableView>(CGRectMake(0, 300, 375, 300));
    table->setDataSource(source);
    table->setDelegate(source);
    root->addSubview(table);
    auto label = create<UILabel>(CGRectMake(0, 0, 375, 50));
    root->addSubview(label);

    window->tap({150, 125});
    EXPECT_EQ(recorder->presses, 1);
    EXPECT_EQ(recorder->taps, 0);

    window->tap({100, 225});
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(recorder->taps, 0);

    // 300 + 2 * 44 + 20 = 408, which is 20 points into row 2 of the table.
    window->tap({100, 300 + 44 * 2 + 20});
    EXPECT_EQ(source->selected, std::vector<NSInteger>{2});
    EXPECT_EQ(recorder->taps, 0);

    window->tap({100, 20});  // on a label: the recognizer beneath gets it
    EXPECT_EQ(recorder->taps, 1);
    // y = 270 lies between the field, which ends at 250, and the table, which starts at 300.
    window->tap({30, 270});  // on the bare parent
    EXPECT_EQ(recorder->taps, 2);

    // A drag is no tap.
    window->touchBegan({30, 270});
    // Began on the bare parent, where a tap counted just before, so the 30 points of movement are
    // what rules it out.
    window->touchMoved({30, 240});
    window->touchEnded({30, 240});
    EXPECT_EQ(recorder->taps, 2);
}

TEST_F(TouchTest, TapRecognizerEndsEditingThroughItsTarget) {
    class Screen : public UIView {
    public:
        void dismissKeyboard() { endEditing(true); }
    };
    auto screen = create<Screen>(CGRectMake(0, 0, 375, 667));
    window->addSubview(screen);
    // The screen is the target of its own recognizer, and endEditing() called on it reaches the
    // field inside it.
    screen->addGestureRecognizer(create<UITapGestureRecognizer>(screen.get(), &Screen::dismissKeyboard));
    auto field = create<UITextField>(CGRectMake(50, 200, 260, 50));
    screen->addSubview(field);
    window->tap({100, 225});
    // Also shows that the tap on the field did not set off the recognizer, which would have ended
    // editing at once.
    ASSERT_TRUE(field->isEditing());
    window->tap({100, 500});
    EXPECT_FALSE(field->isEditing());
}

}  // namespace
}  // namespace lexivo::testing
