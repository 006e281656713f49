#include "ui/kit/UIWindow.h"

#include "ui/kit/RunLoop.h"
#include "ui/kit/UIGestureRecognizer.h"
#include "ui/kit/UITextField.h"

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
    if (rootViewController_ && rootViewController_->isViewLoaded() &&
        rootViewController_->view()->superview() == this)
        rootViewController_->view()->removeFromSuperview();
    rootViewController_ = std::move(controller);
    if (!rootViewController_) return;
    rootViewController_->setInitialViewFrame(bounds());
    const auto& view = rootViewController_->view();
    view->setFrame(bounds());
    insertSubviewAtIndex(view, 0);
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

namespace {

// Depth first from the top: a view's subviews (last added first) before the view itself, so
// a panel opened inside another panel is found before its parent.
const UIView* topmostKeyboardView(const UIView& view) {
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        const UIView& child = **it;
        if (child.isHidden() || child.alpha() <= 0) continue;
        if (const UIView* found = topmostKeyboardView(child)) return found;
    }
    return view.takesKeyboard() ? &view : nullptr;
}

std::shared_ptr<UITextField> editingField() {
    return std::dynamic_pointer_cast<UITextField>(UIResponder::currentFirstResponder());
}

}  // namespace

std::shared_ptr<UIView> UIWindow::keyboardView() {
    // Found in the window's own tree, which this non-const window may change.
    auto* view = const_cast<UIView*>(topmostKeyboardView(*this));
    return view ? view->sharedThis<UIView>() : nullptr;
}

bool UIWindow::wantsTextInput() const {
    if (const UIView* view = topmostKeyboardView(*this)) return view->wantsTextInput();
    return editingField() != nullptr;
}

void UIWindow::keyPress(Key key) {
    if (auto view = keyboardView())
        view->keyDown(key);
    else if (auto field = editingField())
        field->keyPress(key);
}

void UIWindow::textInput(std::string_view utf8) {
    if (auto view = keyboardView())
        view->typeText(utf8);
    else if (auto field = editingField())
        field->insertText(utf8);
}

void UIWindow::paste(std::string_view utf8) {
    if (keyboardView()) return;  // a panel covers the field
    if (auto field = editingField()) field->paste(utf8);
}

bool UIWindow::scroll(CGPoint point, double dx, double dy) {
    layoutIfNeeded();
    // The innermost view under the point that scrolls takes the wheel (labels let it through).
    UIView* hit = hitTest(convertPointFromView(point, nullptr));
    for (UIView* v = hit; v; v = v->superview())
        if (v->scrollWheel(dx, dy)) return true;
    return false;
}

}  // namespace lexivo
