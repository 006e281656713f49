/*
 * Turns touches into state flags and control events. touchesBegan() starts tracking, and the later
 * touch methods do nothing unless it is still on. The state setters return early when nothing
 * changes; otherwise they ask for a redraw and call stateDidChange().
 */
#include "ui/kit/UIControl.h"

#include <algorithm>

namespace lexivo {

void UIControl::removeTarget(const void* target, UIControlEvents events) {
    // Only the given bits are cleared: a target registered for touch-down and touch-up-inside
    // (0x41) that loses touch-up-inside stays with 0x01.
    for (auto& t : targets_)
        if (!target || t.action.targetAddress() == target) t.events &= ~events;
    std::erase_if(targets_, [](const Target& t) { return t.events == 0; });
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
    // The action may remove this control from its parent, or add targets: keep both alive.
    auto keep = weak_from_this().lock();
    // Looping over a copy lets actions change targets_. One removed during the loop is still
    // called this time; one added waits for the next event.
    const auto targets = targets_;
    for (const auto& t : targets)
        if (t.events & events) t.action(*this);
}

void UIControl::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Disabling drops a touch in progress without a cancel event. The flag is cleared directly so
    // that stateDidChange() runs once, with both changes made.
    if (!enabled) {
        tracking_ = false;
        highlighted_ = false;
    }
    setNeedsDisplay();
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
    stateDidChange();
}

void UIControl::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    setNeedsDisplay();
    stateDidChange();
}

UIControlState UIControl::state() const {
    UIControlState s = UIControlStateNormal;
    if (highlighted_) s |= UIControlStateHighlighted;
    if (!enabled_) s |= UIControlStateDisabled;
    if (selected_) s |= UIControlStateSelected;
    return s;
}

UIView* UIControl::hitTest(CGPoint point) {
    // A disabled control takes no touches: they go to what lies beneath.
    if (!enabled_) return nullptr;
    return UIView::hitTest(point);
}

bool UIControl::touchIsNear(const UITouch& touch) const {
    const CGPoint p = touch.locationInView(*this);
    // The negative inset grows the bounds: a control 100 wide with its bounds at 0 accepts x from
    // -70 to 170.
    return CGRectContainsPoint(CGRectInset(bounds(), -touchSlop, -touchSlop), p);
}

void UIControl::touchesBegan(const UITouch&) {
    if (!enabled_) return;
    // Tracking starts before the action runs, so an action that disables the control can still end
    // it.
    tracking_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(UIControlEventTouchDown);
}

void UIControl::touchesMoved(const UITouch& touch) {
    if (!tracking_) return;
    const bool inside = touchIsNear(touch);
    setHighlighted(inside);
    sendActionsForControlEvents(inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside);
}

void UIControl::touchesEnded(const UITouch& touch) {
    if (!tracking_) return;
    // The action may release the last owner, and didTouchUpInside() is called after it.
    auto keep = weak_from_this().lock();
    tracking_ = false;
    setHighlighted(false);
    // A control that was disabled, hidden or taken out of the window meanwhile sends nothing.
    if (!enabled_ || isHidden() || !window()) return;
    if (touchIsNear(touch)) {
        sendActionsForControlEvents(UIControlEventTouchUpInside);
        didTouchUpInside();
    } else {
        sendActionsForControlEvents(UIControlEventTouchUpOutside);
    }
}

void UIControl::touchesCancelled(const UITouch&) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel);
}

}  // namespace lexivo
