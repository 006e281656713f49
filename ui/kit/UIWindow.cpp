#include "ui/kit/UIWindow.h"

#include "ui/kit/RunLoop.h"
#include "ui/kit/UIGestureRecognizer.h"

#include <utility>

namespace lexivo {

UIWindow::UIWindow() = default;

void UIWindow::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    // Lay out the tree at the end of every run-loop cycle (tables load their rows then).
    std::weak_ptr<UIWindow> weak = sharedThis<UIWindow>();
    RunLoop::main().addEndOfCycleObserver([weak] {
        auto window = weak.lock();
        if (!window) return false;
        window->layoutIfNeeded();
        return true;
    });
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    if (rootViewController_ && rootViewController_->isViewLoaded() && rootViewController_->view()->superview() == this)
        rootViewController_->view()->removeFromSuperview();
    rootViewController_ = std::move(controller);
    if (!rootViewController_) return;
    rootViewController_->setInitialViewFrame(bounds());
    const auto& view = rootViewController_->view();
    view->setFrame(bounds());
    insertSubviewAtIndex(view, 0);
    rootViewController_->viewDidAppear();
}

void UIWindow::makeKeyAndVisible() {
    key_ = true;
    setHidden(false);
}

UITouch UIWindow::makeTouch(CGPoint point, UITouchPhase phase) const {
    UITouch touch;
    touch.locationInWindow = point;
    touch.startLocationInWindow = touchStart_;
    touch.timestamp = RunLoop::main().now();
    touch.phase = phase;
    return touch;
}

void UIWindow::touchBegan(CGPoint point) {
    if (touchDown_) touchCancelled();
    layoutIfNeeded();
    touchDown_ = true;
    touchStart_ = point;
    touchView_.reset();
    touchRecognizers_.clear();
    UIView* hit = hitTest(convertPointFromView(point, nullptr));
    if (!hit) return;
    const UITouch touch = makeTouch(point, UITouchPhase::Began);
    // The innermost control or table under the finger takes the touch.
    for (UIView* v = hit; v; v = v->superview()) {
        if (v->handlesTouches()) {
            touchView_ = v->sharedThis<UIView>();
            if (touchView_) touchView_->touchesBegan(touch);
            return;
        }
    }
    // Otherwise the recognizers of the views under it watch it, innermost first.
    for (UIView* v = hit; v; v = v->superview())
        for (const auto& recognizer : v->gestureRecognizers())
            if (recognizer->isEnabled()) touchRecognizers_.push_back(recognizer);
    for (auto& recognizer : touchRecognizers_) recognizer->touchesBegan(touch);
}

void UIWindow::touchMoved(CGPoint point) {
    if (!touchDown_) return;
    const UITouch touch = makeTouch(point, UITouchPhase::Moved);
    if (auto view = touchView_) view->touchesMoved(touch);
    for (auto& recognizer : std::vector(touchRecognizers_)) recognizer->touchesMoved(touch);
}

void UIWindow::touchEnded(CGPoint point) {
    if (touchDown_) finishTouch(makeTouch(point, UITouchPhase::Ended));
}

void UIWindow::touchCancelled() {
    if (touchDown_) finishTouch(makeTouch(touchStart_, UITouchPhase::Cancelled));
}

// Ends the touch in progress: the view and the recognizers that followed it are let go before
// they hear of the end, since an action may start a new touch or tear the tree down.
void UIWindow::finishTouch(const UITouch& touch) {
    touchDown_ = false;
    auto view = std::exchange(touchView_, nullptr);
    auto recognizers = std::exchange(touchRecognizers_, {});
    if (touch.phase == UITouchPhase::Ended) {
        if (view) view->touchesEnded(touch);
        for (auto& recognizer : recognizers) recognizer->touchesEnded(touch);
    } else {
        if (view) view->touchesCancelled(touch);
        for (auto& recognizer : recognizers) recognizer->touchesCancelled(touch);
    }
}

void UIWindow::tap(CGPoint point) {
    touchBegan(point);
    touchEnded(point);
}

std::shared_ptr<UIView> UIWindow::keyResponder() const {
    auto responder = std::dynamic_pointer_cast<UIView>(currentFirstResponder());
    if (responder && responder->window() == this) return responder;
    if (auto fallback = defaultKeyView_.lock(); fallback && fallback->window() == this) return fallback;
    return std::dynamic_pointer_cast<UIView>(std::const_pointer_cast<UIResponder>(weak_from_this().lock()));
}

namespace {

// Offers the input to `view`, then to its parents, until one takes it. Each is held while it
// handles the input: a key may close the panel that hears it.
template <class Handle>
bool bubble(std::shared_ptr<UIView> view, Handle handle) {
    while (view) {
        if (handle(*view)) return true;
        UIView* parent = view->superview();
        view = parent ? parent->sharedThis<UIView>() : nullptr;
    }
    return false;
}

}  // namespace

bool UIWindow::wantsTextInput() const {
    auto responder = keyResponder();
    return responder.get() != this && responder->wantsTextInput();
}

bool UIWindow::keyPress(Key key) {
    return bubble(keyResponder(), [key](UIView& view) { return view.keyDown(key); });
}

bool UIWindow::textInput(std::string_view utf8) {
    return bubble(keyResponder(), [utf8](UIView& view) { return view.typeText(utf8); });
}

bool UIWindow::paste(std::string_view utf8) {
    return bubble(keyResponder(), [utf8](UIView& view) { return view.pasteText(utf8); });
}

bool UIWindow::scroll(CGPoint point, double dx, double dy) {
    layoutIfNeeded();
    // The innermost view under the point that scrolls takes the wheel (labels let it through).
    UIView* hit = hitTest(convertPointFromView(point, nullptr));
    for (UIView* v = hit; v; v = v->superview())
        if (v->scrollWheel(dx, dy)) return true;
    return false;
}

void UIWindow::screenScaleDidChange() {
    const auto markThroughout = [](const auto& self, UIView& view) -> void {
        view.setNeedsLayout();
        for (const auto& child : view.subviews()) self(self, *child);
    };
    markThroughout(markThroughout, *this);
}

}  // namespace lexivo
