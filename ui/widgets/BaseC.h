#pragma once
// The base of every study panel: a view with its Done button, doneb, along the bottom edge,
// and the close that slides the panel down by its own height over 0.3 seconds and then
// removes it. A panel class gives its fields their initial values in its declaration, then
// in initWithFrame calls BaseC::initWithFrame (which builds doneb) and adds its content.

#include "ui/kit/UIView.h"
#include "ui/widgets/DoneButton.h"

#include <functional>
#include <memory>

namespace lexivo {

class BaseC : public UIView {
public:
    static constexpr double closeDuration = 0.3;
    // Runs `hook` whenever a panel has closed (the program syncs its progress then).
    static void whenAnyPanelCloses(std::function<void()> hook);

    std::shared_ptr<DoneButton> doneb;

    void initWithFrame(CGRect frame) override;

    // The action of doneb: starts the slide; the panel leaves its parent when it ends. A
    // panel already sliding away is not closed twice.
    void close();
    bool isClosing() const { return closing_; }

    // An open panel is the first responder and has every key and all typed text, so that
    // nothing reaches the views under it: Escape closes it as doneb does. Panels that take
    // more keys override keyDown and leave the rest to this one. Closing gives the keyboard
    // back to the responder before (the panel beneath, or the field being edited).
    bool canBecomeFirstResponder() const override { return !closing_; }
    bool keyDown(Key key) override;
    bool typeText(std::string_view) override { return true; }
    bool pasteText(std::string_view) override { return true; }

    // A key doing what a tap does: sends touch-up-inside to the control among the panel's own
    // subviews with this tag. False when there is none.
    bool pressControlWithTag(long tag);
    static void press(UIControl& control) { control.sendActionsForControlEvents(UIControlEventTouchUpInside); }

    // Runs once when the panel has left the view tree, closed or removed (the screen under it
    // brings itself up to date).
    void setLeaveAction(std::function<void()> action) { leaveAction_ = std::move(action); }

protected:
    // Takes the keyboard on joining a window.
    void didMoveToSuperview() override;

private:
    bool closing_ = false;
    std::function<void()> leaveAction_;
};

}  // namespace lexivo
