#pragma once
// A screen's controller. Its view is made on first use of view(): loadView() (a white view the
// size of the screen, unless a subclass builds its own), then viewDidLoad().

#include "ui/kit/UIResponder.h"
#include "ui/kit/UIView.h"

#include <functional>
#include <memory>
#include <optional>

namespace lexivo {

class UIViewController : public UIResponder {
public:
    void init() {}

    // Loads the view first if needed.
    const std::shared_ptr<UIView>& view();
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    void loadViewIfNeeded() { view(); }
    // Sets the view. From loadView it becomes the loaded view and viewDidLoad follows; set from
    // outside before loading, the controller counts as loaded and viewDidLoad never runs.
    void setView(std::shared_ptr<UIView> view);

    // The frame the view gets when it loads (the window sets its bounds here); the screen's
    // bounds when not set.
    void setInitialViewFrame(CGRect frame) { initialFrame_ = frame; }

    virtual void loadView();
    virtual void viewDidLoad() {}
    // Runs once the view is in a window (the window's root view has just been set).
    virtual void viewDidAppear() {}

    // Covers the window with the presented controller's view (slid up from the bottom when
    // animated); dismiss takes it away again.
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    const std::shared_ptr<UIViewController>& presentedViewController() const { return presented_; }
    UIViewController* presentingViewController() const { return presenting_; }

private:
    std::shared_ptr<UIView> view_;
    std::optional<CGRect> initialFrame_;
    std::shared_ptr<UIViewController> presented_;
    UIViewController* presenting_ = nullptr;
};

}  // namespace lexivo
