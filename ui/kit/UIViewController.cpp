/*
 * Loads a controller's view on first use and slides a presented controller's view up over the
 * window and down again. Presenting links the two controllers in both directions and adds the view
 * to the window itself, not to the presenter's view. Dismissing cuts the links at once but removes
 * the view only when the slide has ended.
 */
#include "ui/kit/UIViewController.h"

#include "ui/kit/UIScreen.h"
#include "ui/kit/UIWindow.h"

namespace lexivo {

namespace {
constexpr double kPresentationDuration = 0.3;
}  // namespace

const std::shared_ptr<UIView>& UIViewController::view() {
    if (!view_) {
        loadView();
        // An override of loadView may set no view; callers still get one, the size of the screen.
        if (!view_) view_ = create<UIView>(UIScreen::mainScreen().bounds());
        if (initialFrame_) view_->setFrame(*initialFrame_);
        // Runs with view_ already set, so calling view() from inside it does not load again.
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) { view_ = std::move(view); }

void UIViewController::loadView() {
    view_ = create<UIView>(initialFrame_.value_or(UIScreen::mainScreen().bounds()));
    view_->setBackgroundColor(UIColor::whiteColor());
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
    UIWindow* window = isViewLoaded() ? view_->window() : nullptr;
    // Only one controller can be presented at a time, and only from a view in a window; otherwise
    // nothing changes, yet the completion still runs.
    if (!controller || presented_ || !window) {
        if (completion) completion();
        return;
    }
    presented_ = controller;
    controller->presenting_ = this;
    const CGRect bounds = window->bounds();
    // Must precede view(), which applies the initial frame only while loading.
    controller->setInitialViewFrame(bounds);
    auto presentedView = controller->view();
    window->addSubview(presentedView);
    if (!animated) {
        presentedView->setFrame(bounds);
        if (completion) completion();
        return;
    }
    // Set before the block, this is where the slide starts: in a window 667 high, y runs from 667
    // to 0.
    presentedView->setFrame(CGRectOffset(bounds, 0, bounds.height));
    UIView::animateWithDuration(
        kPresentationDuration, [presentedView, bounds] { presentedView->setFrame(bounds); },
        [completion = std::move(completion)](bool) {
            if (completion) completion();
        });
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    // Called on the presenting controller or on the presented one, as on the platform.
    UIViewController* presenting = presented_ ? this : presenting_;
    if (!presenting || !presenting->presented_) {
        if (completion) completion();
        return;
    }
    // This copy keeps the controller alive past the reset below, and the completion's capture then
    // holds it until the slide is over.
    auto controller = presenting->presented_;
    presenting->presented_.reset();
    controller->presenting_ = nullptr;
    auto presentedView = controller->view();
    if (!animated) {
        presentedView->removeFromSuperview();
        if (completion) completion();
        return;
    }
    const CGRect f = presentedView->frame();
    UIView::animateWithDuration(
        kPresentationDuration, [presentedView, f] { presentedView->setFrame(CGRectOffset(f, 0, f.height)); },
        [presentedView, controller, completion = std::move(completion)](bool) {
            presentedView->removeFromSuperview();
            if (completion) completion();
        });
}

}  // namespace lexivo
