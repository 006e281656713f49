#pragma once
// The root of the view tree and where input enters it. The shells (window and headless) hand
// every event to the window through these entry points, in points:
//
//     window->touchBegan({100, 200}); window->touchEnded({100, 200});   // or window->tap(...)
//     window->keyPress(Key::Backspace); window->textInput("é"); window->paste("house");
//     window->scroll({187, 300}, 0, 40);
//
// A touch goes to the topmost visible, interactive view under it; a control or table that it
// lands in takes it; otherwise the tap recognizers of the views under it watch it. Keys, typed
// and pasted text go to the first responder (an open panel, the text field being edited) and
// up through its parents to the window until one handles them.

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
    // Each returns whether a view handled the input.
    bool keyPress(Key key);
    bool textInput(std::string_view utf8);
    bool paste(std::string_view utf8);
    // Whether the first responder wants typed text.
    bool wantsTextInput() const override;
    // Where keys go first: the first responder when it is a view in this window, else the
    // default key view when it is in this window, else the window itself.
    std::shared_ptr<UIView> keyResponder() const;
    // The view that hears keys while no view is first responder (a screen's own shortcuts);
    // held weakly.
    void setDefaultKeyView(const std::shared_ptr<UIView>& view) { defaultKeyView_ = view; }
    // Wheel: dy > 0 moves towards later content. Goes to the innermost scrollable view under
    // the point; returns whether one took it.
    bool scroll(CGPoint point, double dx, double dy);

    // The view that the current touch went to (nullptr when none is down).
    UIView* touchedView() const { return touchView_.get(); }

    // The screen's pixels per point changed (the window was resized): every view in the window
    // lays out again, so that what is placed by the pixel (a table row's hairline) follows.
    void screenScaleDidChange();

private:
    UITouch makeTouch(CGPoint point, UITouchPhase phase) const;
    void finishTouch(const UITouch& touch);

    std::shared_ptr<UIViewController> rootViewController_;
    std::weak_ptr<UIView> defaultKeyView_;
    bool key_ = false;
    bool touchDown_ = false;
    CGPoint touchStart_{};
    std::shared_ptr<UIView> touchView_;  // the control or table handling the touch
    std::vector<std::shared_ptr<UIGestureRecognizer>> touchRecognizers_;
};

}  // namespace lexivo
