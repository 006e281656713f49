#pragma once
// A control: a view with enabled / highlighted / selected state that sends actions to its
// targets on control events. Touch tracking follows the platform: a touch that began on an
// enabled control highlights it while it stays within `touchSlop` points of the control, and
// ending there sends touch-up-inside.
//
//     button->addTarget(this, &Learn::buttonABCWithSender, UIControlEventTouchUpInside);
//
// The action is a member function taking nothing or the sender (UIButton&, UIControl&...).
// Targets are held weakly.

#include "ui/kit/Action.h"
#include "ui/kit/UIView.h"

#include <cstdint>
#include <vector>

namespace lexivo {

using UIControlEvents = std::uint32_t;
inline constexpr UIControlEvents UIControlEventTouchDown = 1u << 0;
inline constexpr UIControlEvents UIControlEventTouchDragInside = 1u << 2;
inline constexpr UIControlEvents UIControlEventTouchDragOutside = 1u << 3;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1u << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1u << 7;
inline constexpr UIControlEvents UIControlEventTouchCancel = 1u << 8;
inline constexpr UIControlEvents UIControlEventValueChanged = 1u << 12;
inline constexpr UIControlEvents UIControlEventEditingDidBegin = 1u << 16;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1u << 17;
inline constexpr UIControlEvents UIControlEventEditingDidEnd = 1u << 18;
inline constexpr UIControlEvents UIControlEventAllEvents = 0xFFFFFFFFu;

// State bits; Normal is the empty set.
using UIControlState = std::uint32_t;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1u << 0;
inline constexpr UIControlState UIControlStateDisabled = 1u << 1;
inline constexpr UIControlState UIControlStateSelected = 1u << 2;

class UIControl : public UIView {
public:
    // How far outside its bounds a touch may wander and still count as inside.
    static constexpr double touchSlop = 70;

    template <class T, class Method>
    void addTarget(T&& target, Method action, UIControlEvents events) {
        targets_.push_back({Action<UIControl>::bind(std::forward<T>(target), action), events});
    }
    void addAction(std::function<void(UIControl&)> action, UIControlEvents events) {
        targets_.push_back({Action<UIControl>::of(std::move(action)), events});
    }
    // Removes every action of this target for these events (all targets when nullptr).
    void removeTarget(const void* target, UIControlEvents events);
    // Calls the actions registered for any of `events`, in registration order.
    void sendActionsForControlEvents(UIControlEvents events);
    std::size_t actionCount() const { return targets_.size(); }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    UIControlState state() const;
    bool isTracking() const { return tracking_; }

    UIView* hitTest(CGPoint point) override;
    bool handlesTouches() const override { return true; }
    void touchesBegan(const UITouch& touch) override;
    void touchesMoved(const UITouch& touch) override;
    void touchesEnded(const UITouch& touch) override;
    void touchesCancelled(const UITouch& touch) override;

protected:
    // Hook for subclasses: a touch-up-inside has been delivered (the text field starts editing).
    virtual void didTouchUpInside() {}
    // Hook for subclasses whose look depends on the state (the button).
    virtual void stateDidChange() {}
    bool touchIsNear(const UITouch& touch) const;

private:
    struct Target {
        Action<UIControl> action;
        UIControlEvents events;
    };
    std::vector<Target> targets_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
};

}  // namespace lexivo
