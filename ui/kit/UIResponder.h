#pragma once
// The common base of views and view controllers: reference counted, able to hand out strong
// and weak references to itself (for targets, delegates and timers), and able to be the
// first responder, which receives the keyboard.

#include "ui/kit/Create.h"

#include <memory>

namespace lexivo {

class UIResponder : public std::enable_shared_from_this<UIResponder> {
public:
    virtual ~UIResponder() = default;

    // This object as a shared_ptr of its own class (nullptr when not owned by a shared_ptr
    // or not a T).
    template <class T>
    std::shared_ptr<T> sharedThis() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    bool isFirstResponder() const;

    // The current first responder of the program (one window, one keyboard).
    static std::shared_ptr<UIResponder> currentFirstResponder();

protected:
    static void setCurrentFirstResponder(const std::shared_ptr<UIResponder>& responder);
};

// A weak reference to `object` seen as one of its protocols (data source, delegate...),
// sharing the ownership of the responder it is part of.
template <class Protocol, class T>
std::weak_ptr<Protocol> weakProtocol(T* object) {
    if (!object) return {};
    auto owner = object->weak_from_this().lock();
    if (!owner) return {};
    return std::shared_ptr<Protocol>(owner, static_cast<Protocol*>(object));
}

}  // namespace lexivo
