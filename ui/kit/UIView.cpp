/*
 * Keeps the view tree and turns changes into work for the next frame: setters store a value and
 * flag the display, and a new size also marks the view for layout. A parent owns its children,
 * which point back with a bare pointer, so both ends change together. Layout marks climb to the
 * root, and layoutIfNeeded() follows them down. Hit testing and point conversion shift points by
 * each view's frame and bounds origin. A view that leaves its tree gives up the keyboard first,
 * and may return it to the responder that had it before.
 */
#include "ui/kit/UIView.h"

#include "ui/kit/NeedsDisplay.h"
#include "ui/kit/Painter.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIGestureRecognizer.h"
#include "ui/kit/UIViewAnimation.h"
#include "ui/kit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lexivo {

namespace {

// Views hidden this much take no touches, as on the platform.
constexpr double kMinimumHitAlpha = 0.01;

bool sameSize(const CGRect& a, const CGRect& b) { return a.width == b.width && a.height == b.height; }

}  // namespace

UIView::UIView() {
    static std::uint64_t made = 0;  // views are made on the main thread only
    // Numbers start at 1 and, unlike an address, are not used again once a view is gone.
    serialNumber_ = ++made;
}

UIView::~UIView() {
    // Children and recognizers may be held elsewhere and outlive this view, so their bare back
    // pointers must not be left behind.
    for (auto& child : subviews_) child->superview_ = nullptr;
    for (auto& recognizer : recognizers_) recognizer->view_ = nullptr;
}

void UIView::initWithFrame(CGRect frame) { setFrame(frame); }

void UIView::setFrame(CGRect frame) {
    // Recorded before frame_ changes. The start is the frame shown at this moment, perhaps halfway
    // through an earlier animation, so the view does not jump.
    if (UIViewAnimation::capturing() && frame != frame_)
        UIViewAnimation::recordFrame(*this, presentationFrame(), frame);
    const bool resized = !sameSize(frame, frame_);
    frame_ = frame;
    NeedsDisplay::set();
    // A plain move needs no layout, because subviews are placed relative to this view. The hook
    // runs after frame_ is stored, so an override can read the new size.
    if (resized) {
        setNeedsLayout();
        boundsSizeDidChange();
    }
}

void UIView::setBounds(CGRect bounds) {
    // A resize keeps the centre, read before anything changes: a view at x = 50 and 100 wide, set
    // to 60 wide, moves to x = 70.
    const CGPoint c = center();
    boundsOrigin_ = bounds.origin();
    if (bounds.width != frame_.width || bounds.height != frame_.height)
        setFrame({c.x - bounds.width / 2, c.y - bounds.height / 2, bounds.width, bounds.height});
    // A change of origin alone does not go through setFrame(), so the display is flagged here.
    NeedsDisplay::set();
}

void UIView::setCenter(CGPoint center) {
    setFrame({center.x - frame_.width / 2, center.y - frame_.height / 2, frame_.width, frame_.height});
}

// A view counts as its own descendant, which is how insertSubviewAtIndex() also refuses to add a
// view to itself. A null `view` gives false.
bool UIView::isDescendantOfView(const UIView* view) const {
    for (const UIView* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

void UIView::detachFromParent() {
    UIView* parent = superview_;
    if (!parent) return;
    // The parent is told while the view is still among its subviews.
    parent->willRemoveSubview(this);
    auto& siblings = parent->subviews_;
    auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; });
    // Cleared before the erase, after which this view may no longer exist.
    superview_ = nullptr;
    if (found != siblings.end()) siblings.erase(found);  // may release this view: callers hold it
}

// The index lies past the end on purpose and is clamped later. Adding a child again therefore
// brings it to the front: it is taken out first, then put in last.
void UIView::addSubview(const std::shared_ptr<UIView>& view) { insertSubviewAtIndex(view, subviews_.size() + 1); }

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index) {
    // A view inside itself would make a cycle: refused.
    if (!view || isDescendantOfView(view.get())) return;
    // `view` may be the very pointer the old parent holds, gone once the view leaves it.
    auto keep = view;  // NOLINT(performance-unnecessary-copy-initialization)
    // Noted now, since detaching clears superview_. A change of place within the same parent keeps
    // the keyboard and does not call didMoveToSuperview().
    const bool moved = view->superview_ != this;
    if (view->superview_) {
        if (moved) {
            // Leaving another tree: the keyboard leaves with it.
            auto responder = std::dynamic_pointer_cast<UIView>(currentFirstResponder());
            if (responder && responder->isDescendantOfView(view.get())) responder->resignFirstResponder();
        }
        view->detachFromParent();
    }
    // Clamped only after the detach, which may have made this very list shorter.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    // Marks made while the view was detached ended at its own root. They are passed on here, or
    // layoutIfNeeded() from the new root would not reach the view.
    if (view->needsLayout_ || view->subtreeNeedsLayout_) view->markAncestorsForLayout();
    NeedsDisplay::set();
    if (moved) view->didMoveToSuperview();
}

void UIView::removeFromSuperview() {
    if (!superview_) return;
    auto keep = weak_from_this().lock();  // the parent may hold the last reference
    auto responder = std::dynamic_pointer_cast<UIView>(currentFirstResponder());
    // A view that took the keyboard from a responder still alive hands it back. If it has none to
    // return to, or the responder is a view deeper inside, that one just resigns. This happens
    // before the detach, while the tree is still whole.
    if (responder.get() == this && !previousResponder_.expired()) giveBackFirstResponder();
    else if (responder && responder->isDescendantOfView(this)) responder->resignFirstResponder();
    detachFromParent();
    NeedsDisplay::set();
    // superview_ is already null here, so an override can tell removal from being added.
    didMoveToSuperview();
}

void UIView::bringSubviewToFront(const UIView* view) {
    auto found = std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& v) { return v.get() == view; });
    if (found == subviews_.end()) return;
    // Later subviews lie in front. The rotation keeps the order of the others: B in [A, B, C]
    // gives [A, C, B].
    std::rotate(found, found + 1, subviews_.end());
    NeedsDisplay::set();
}

void UIView::sendSubviewToBack(const UIView* view) {
    auto found = std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& v) { return v.get() == view; });
    if (found == subviews_.end()) return;
    // The reverse rotation: C in [A, B, C] gives [C, A, B].
    std::rotate(subviews_.begin(), found, found + 1);
    NeedsDisplay::set();
}

UIWindow* UIView::window() const {
    const UIView* root = this;
    while (root->superview_) root = root->superview_;
    // The root of a detached tree need not be a window; the cast then gives null.
    return dynamic_cast<UIWindow*>(const_cast<UIView*>(root));
}

UIView* UIView::viewWithTag(long tag) {
    // The view itself is checked first, then each child's whole branch in order, so the first
    // match wins when tags repeat.
    if (tag_ == tag) return this;
    for (auto& child : subviews_)
        if (UIView* found = child->viewWithTag(tag)) return found;
    return nullptr;
}

void UIView::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    NeedsDisplay::set();
}

void UIView::setAlpha(double alpha) {
    // NaN is caught first because clamp would let it through: its comparisons are all false.
    alpha = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
    if (UIViewAnimation::capturing() && alpha != alpha_)
        UIViewAnimation::recordAlpha(*this, presentationAlpha(), alpha);
    alpha_ = alpha;
    NeedsDisplay::set();
}

void UIView::setBackgroundColor(std::optional<UIColor> color) {
    backgroundColor_ = color;
    setNeedsDisplay();
}

void UIView::setClipsToBounds(bool clips) {
    clipsToBounds_ = clips;
    setNeedsDisplay();
}

void UIView::setNeedsDisplay() {
    // setFrame(), setHidden() and setAlpha() flag the display without raising this version
    // themselves.
    ++displayVersion_;
    NeedsDisplay::set();
}

bool UIView::interactionBlockedByAnimation() const {
    if (!animation_) return false;
    // The option lets touches through for the whole animation; otherwise they are blocked only
    // while it is running.
    if (animation_->options & UIViewAnimationOptionAllowUserInteraction) return false;
    return isAnimating();
}

bool UIView::pointInside(CGPoint point) const { return CGRectContainsPoint(bounds(), point); }

UIView* UIView::hitTest(CGPoint point) {
    // Returning here shuts out the whole branch, not just this view.
    if (hidden_ || alpha_ < kMinimumHitAlpha || !userInteractionEnabled_ || interactionBlockedByAnimation())
        return nullptr;
    // A child that reaches outside its parent gets no touch there, even when it is not clipped,
    // unless pointInside() is overridden.
    if (!pointInside(point)) return nullptr;
    // Topmost first; a child may be removed by nothing here, but copy to be safe.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        UIView* child = it->get();
        // Into the child's own coordinates: (30, 40) in a child at (10, 10) whose bounds start at
        // (0, 100) becomes (20, 130).
        const CGPoint local{point.x - child->frame_.x + child->boundsOrigin_.x,
                            point.y - child->frame_.y + child->boundsOrigin_.y};
        if (UIView* hit = child->hitTest(local)) return hit;
    }
    return this;
}

bool UIView::scrollWheel(double, double) { return false; }

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recognizer belongs to one view at a time, so the old view lets go of it first. Adding it
    // twice to the same view does not store it twice.
    if (recognizer->view_ && recognizer->view_ != this) recognizer->view_->removeGestureRecognizer(recognizer.get());
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) == recognizers_.end())
        recognizers_.push_back(recognizer);
    recognizer->view_ = this;
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer* recognizer) {
    auto found = std::find_if(recognizers_.begin(), recognizers_.end(),
                              [recognizer](const auto& r) { return r.get() == recognizer; });
    if (found == recognizers_.end()) return;
    (*found)->view_ = nullptr;
    recognizers_.erase(found);
}

bool UIView::endEditing(bool) {
    auto responder = currentFirstResponder();
    auto view = std::dynamic_pointer_cast<UIView>(responder);
    // UIView's own becomeFirstResponder() sets holdsKeyboard_, so such a view keeps the keyboard
    // here. UITextField's version does not set it, so its editing ends.
    if (!view || !view->isDescendantOfView(this) || view->holdsKeyboard_) return false;
    return view->resignFirstResponder();
}

namespace {

// A point in `view`'s coordinates expressed in its root's coordinates.
CGPoint toRoot(CGPoint point, const UIView* view) {
    // The root's own frame and bounds are not applied. A null `view` leaves the point as it is, so
    // null stands for root coordinates.
    for (const UIView* v = view; v && v->superview(); v = v->superview()) {
        const CGRect b = v->bounds();
        const CGRect f = v->frame();
        point = {point.x - b.x + f.x, point.y - b.y + f.y};
    }
    return point;
}

// Undoes toRoot() with the same offsets and opposite signs; null again means the root.
CGPoint fromRoot(CGPoint point, const UIView* view) {
    std::vector<const UIView*> chain;
    for (const UIView* v = view; v && v->superview(); v = v->superview()) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CGRect b = (*it)->bounds();
        const CGRect f = (*it)->frame();
        point = {point.x - f.x + b.x, point.y - f.y + b.y};
    }
    return point;
}

}  // namespace

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const {
    // Going through the root lets the two views sit in different branches, but both must share
    // that root for the result to mean anything.
    return fromRoot(toRoot(point, this), view);
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const {
    return fromRoot(toRoot(point, view), this);
}

CGRect UIView::convertRectToView(CGRect rect, const UIView* view) const {
    const CGPoint origin = convertPointToView(rect.origin(), view);
    // Views are only shifted against each other here, so the size stays the same.
    return {origin.x, origin.y, rect.width, rect.height};
}

void UIView::setNeedsLayout() {
    needsLayout_ = true;
    markAncestorsForLayout();
    NeedsDisplay::set();
}

void UIView::markAncestorsForLayout() {
    // Goes up to the root each time, so a marked view can be found from any of its ancestors.
    for (UIView* v = superview_; v; v = v->superview_) v->subtreeNeedsLayout_ = true;
}

void UIView::layoutIfNeeded() {
    // Only the branches that lead to a view marked are walked: a frame of a still screen lays
    // nothing out and copies no list of subviews.
    if (!needsLayout_ && !subtreeNeedsLayout_) return;
    // Both flags are cleared before the work they stand for, so a mark made during the layout is
    // kept for this pass or the next.
    subtreeNeedsLayout_ = false;
    auto keep = weak_from_this().lock();
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    // Children may be removed by a layout: walk a copy.
    auto children = subviews_;
    // Children come after their parent, whose layout may have resized and so marked them; they are
    // then laid out in the same pass.
    for (auto& child : children) child->layoutIfNeeded();
}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool)> completion) {
    UIViewAnimation::animate(duration, 0, 0, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                 const std::function<void()>& animations, std::function<void(bool)> completion) {
    UIViewAnimation::animate(duration, delay, options, animations, std::move(completion));
}

void UIView::transitionWithView(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                                const std::function<void()>& animations, std::function<void(bool)> completion) {
    UIViewAnimation::transition(view, duration, options, animations, std::move(completion));
}

CGRect UIView::presentationFrame() const { return UIViewAnimation::presentationFrame(*this, RunLoop::main().now()); }

double UIView::presentationAlpha() const { return UIViewAnimation::presentationAlpha(*this, RunLoop::main().now()); }

std::optional<UIViewTransitionState> UIView::activeTransition() const {
    return UIViewAnimation::transitionState(*this, RunLoop::main().now());
}

bool UIView::isAnimating() const { return UIViewAnimation::isAnimating(*this, RunLoop::main().now()); }

bool UIView::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    if (isFirstResponder()) return true;
    auto self = sharedThis<UIResponder>();
    if (!self) return false;
    auto previous = currentFirstResponder();
    // If the previous responder refuses to resign, nothing has changed yet and the keyboard stays
    // with it.
    if (previous && !previous->resignFirstResponder()) return false;
    // A view given the keyboard back (nothing holds it then) keeps the one it came from.
    if (previous) previousResponder_ = previous;
    setCurrentFirstResponder(self);
    holdsKeyboard_ = true;
    return true;
}

bool UIView::resignFirstResponder() {
    holdsKeyboard_ = false;
    if (isFirstResponder()) setCurrentFirstResponder(nullptr);
    return true;
}

void UIView::giveBackFirstResponder() {
    // Taken out and cleared at once, so the keyboard is handed back no more than once.
    auto previous = std::exchange(previousResponder_, {}).lock();
    if (!isFirstResponder()) return;
    // Resigning first means the earlier view finds no responder to replace and keeps its own
    // previousResponder_. Views that took the keyboard in turn can so return it step by step.
    resignFirstResponder();
    // Only to a view still on screen: one that left the tree meanwhile takes no keys.
    if (auto view = std::dynamic_pointer_cast<UIView>(previous); view && view->window()) view->becomeFirstResponder();
}

void UIView::drawBackground(Painter& painter, CGRect rect) const {
    if (backgroundColor_ && backgroundColor_->alpha() > 0) painter.fill(rect, layer_.cornerRadius(), *backgroundColor_);
}

void UIView::drawBorder(Painter& painter, CGRect rect) const {
    const double bw = layer_.borderWidth();
    if (bw <= 0 || layer_.borderColor().alpha() <= 0) return;
    // The border lies inside the bounds, following the rounded corners.
    const double half = std::min(bw, std::min(rect.width, rect.height) / 2) / 2;
    painter.stroke({rect.x + half, rect.y + half, rect.width - 2 * half, rect.height - 2 * half},
                   layer_.cornerRadius() - half, 2 * half, layer_.borderColor());
}

}  // namespace lexivo
