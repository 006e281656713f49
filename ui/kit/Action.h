#pragma once
// Target-action: a member function of a target object, or a plain callable, called with the
// sender. The target is held weakly: when it is gone the action does nothing. While the
// action runs, a strong reference keeps the target alive (an action may remove its own view).
//
//     Action<UIControl>::bind(this, &Learn::buttonABCWithSender)   // void (Learn::*)(UIButton&)
//     Action<NSTimer>::bind(this, &Match::updateTimer)             // void (Match::*)()

#include "ui/kit/UIResponder.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace lexivo {

template <class Sender>
class Action {
public:
    Action() = default;

    // Target `this`-style: a raw pointer to an object owned by a shared_ptr.
    template <class T, class C>
    static Action bind(T* target, void (C::*method)()) {
        return make(ownerOf(target), asClass<C>(target), [method](C* c, Sender&) { (c->*method)(); });
    }
    template <class T, class C, class S>
    static Action bind(T* target, void (C::*method)(S&)) {
        return make(ownerOf(target), asClass<C>(target), [method](C* c, Sender& sender) {
            if (auto* s = dynamic_cast<S*>(&sender)) (c->*method)(*s);
        });
    }
    template <class T, class C>
    static Action bind(const std::shared_ptr<T>& target, void (C::*method)()) {
        return make(target, asClass<C>(target.get()), [method](C* c, Sender&) { (c->*method)(); });
    }
    template <class T, class C, class S>
    static Action bind(const std::shared_ptr<T>& target, void (C::*method)(S&)) {
        return make(target, asClass<C>(target.get()), [method](C* c, Sender& sender) {
            if (auto* s = dynamic_cast<S*>(&sender)) (c->*method)(*s);
        });
    }
    // A callable with no target: always alive.
    static Action of(std::function<void(Sender&)> call) {
        Action a;
        a.call_ = std::move(call);
        return a;
    }

    // Calls the action; false when its target has gone (or it is empty).
    bool operator()(Sender& sender) const {
        if (!call_) return false;
        if (!hasTarget_) {
            call_(sender);
            return true;
        }
        auto keep = target_.lock();
        if (!keep) return false;
        call_(sender);
        return true;
    }

    explicit operator bool() const { return static_cast<bool>(call_); }
    bool hasTarget() const { return hasTarget_; }
    bool targetAlive() const { return !hasTarget_ || !target_.expired(); }
    const void* targetAddress() const { return targetAddress_; }
    std::shared_ptr<void> lockTarget() const { return target_.lock(); }

private:
    template <class T>
    static std::shared_ptr<void> ownerOf(T* target) {
        static_assert(std::is_base_of_v<UIResponder, T>,
                      "a raw-pointer target must be a UIResponder; pass a shared_ptr otherwise");
        if (!target) return {};
        return target->weak_from_this().lock();
    }
    template <class C, class T>
    static C* asClass(T* target) {
        if constexpr (std::is_base_of_v<C, T>) return static_cast<C*>(target);
        else return dynamic_cast<C*>(target);
    }
    template <class C, class F>
    static Action make(const std::shared_ptr<void>& owner, C* object, F f) {
        Action a;
        a.hasTarget_ = true;
        a.targetAddress_ = object;
        if (!owner || !object) return a;  // never fires: nothing owns the target
        a.target_ = owner;
        a.call_ = [object, f](Sender& sender) { f(object, sender); };
        return a;
    }

    std::weak_ptr<void> target_;
    bool hasTarget_ = false;
    const void* targetAddress_ = nullptr;
    std::function<void(Sender&)> call_;
};

}  // namespace lexivo
