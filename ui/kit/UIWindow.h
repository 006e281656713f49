#pragma once
// The root of the view tree and where input enters it. The shells (window and headless) hand
// every event to the window through these entry points, in points:
//
//     window->touchBegan({100, 200}); window->touchEnded({100, 200});   // or window->tap(...)
//     window->keyPress(Key::Backspace); window->textInput("é"); window->paste("house");
//     window->scroll({187, 300}, 0, 40);
//
// A touch goes to the topmost visible, interactive view under it; a control or table that it
// lands in takes it; otherwise the tap recognizers of the views under it watch it. Keys and
// typed text go to the topmost view that takes the keyboard (an open panel), and only when
// there is none to the first responder (the text field being edited), as paste does.

#include "ui/kit/Key.h"
#include "ui/kit/UIView.h"
#include "ui/kit/UIViewController.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lexivo {

class UIGestureRecognizer;

class UIWindow : public UIView {
public:
    UIWindow();

    void initWithFrame(CGRect frame) override;

    const std::shared_ptr<UIViewController>& rootViewController() const { return rootViewController_; }
    // Loads the controller's view with the window's bounds as its frame and puts it in the window.
    void setRootViewController(std::shared_ptr<UIViewController> controller);
    void makeKeyAndVisible();
    bool isKeyWindow() const { return key_; }

    void touchBegan(CGPoint point);
    void touchMoved(CGPoint point);
    void touchEnded(CGPoint point);
    void touchCancelled();
    // A touch that begins and ends at the point.
    void tap(CGPoint point);
    void keyPress(Key key);
    void textInput(std::string_view utf8);
    void paste(std::string_view utf8);
    // Whether keys now reach a view that wants typed text, or a text field being edited.
    bool wantsTextInput() const override;
    // The topmost visible view that takes the keyboard, or nullptr.
    std::shared_ptr<UIView> keyboardView();
    // Wheel: dy > 0 moves towards later content. Goes to the innermost scrollable view under
    // the point; returns whether one took it.
    bool scroll(CGPoint point, double dx, double dy);

    // The view that the current touch went to (nullptr when none is down).
    UIView* touchedView() const { return touchView_.get(); }

private:
    UITouch makeTouch(CGPoint point, UITouchPhase phase) const;
    void finishTouch(const UITouch& touch);

    std::shared_ptr<UIViewController> rootViewController_;
    bool key_ = false;
    bool touchDown_ = false;
    CGPoint touchStart_{};
    std::shared_ptr<UIView> touchView_;  // the control or table handling the touch
    std::vector<std::shared_ptr<UIGestureRecognizer>> touchRecognizers_;
};

}  // namespace lexivo
