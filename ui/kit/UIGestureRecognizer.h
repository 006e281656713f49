#pragma once
// A gesture recognizer watches the touches that land on its view (or inside it) and calls its
// target when it recognises its gesture. Its target is held weakly; its view owns it.

#include "ui/kit/Action.h"
#include "ui/kit/UITouch.h"

#include <memory>

namespace lexivo {

class UIView;

class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
    virtual ~UIGestureRecognizer() = default;

    template <class T, class Method>
    void initWithTarget(T* target, Method action) {
        action_ = Action<UIGestureRecognizer>::bind(target, action);
    }
    template <class T, class Method>
    void initWithTarget(const std::shared_ptr<T>& target, Method action) {
        action_ = Action<UIGestureRecognizer>::bind(target, action);
    }
    void initWithAction(std::function<void(UIGestureRecognizer&)> action) {
        action_ = Action<UIGestureRecognizer>::of(std::move(action));
    }
    // create<UITapGestureRecognizer>(this, &ViewController::dismissKeyboard)
    template <class T, class Method>
    void init(T&& target, Method action) {
        initWithTarget(std::forward<T>(target), action);
    }

    UIView* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Fed by the window with the touches of a gesture that no control or table took.
    virtual void touchesBegan(const UITouch& touch) = 0;
    virtual void touchesMoved(const UITouch& touch) = 0;
    virtual void touchesEnded(const UITouch& touch) = 0;
    virtual void touchesCancelled(const UITouch& touch) = 0;

protected:
    // Calls the target (keeping this recognizer alive while it runs).
    void sendAction();

private:
    friend class UIView;
    UIView* view_ = nullptr;
    bool enabled_ = true;
    Action<UIGestureRecognizer> action_;
};

}  // namespace lexivo
