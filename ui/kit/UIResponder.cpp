/*
 * Keeps one program-wide weak reference to the first responder, so holding the keyboard does not
 * keep an object alive; once that object is gone, lookups give nullptr.
 */
#include "ui/kit/UIResponder.h"

namespace lexivo {

namespace {
std::weak_ptr<UIResponder>& firstResponder() {
    static std::weak_ptr<UIResponder> responder;
    return responder;
}
}  // namespace

bool UIResponder::isFirstResponder() const {
    auto current = firstResponder().lock();
    return current && current.get() == this;
}

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() { return firstResponder().lock(); }

void UIResponder::setCurrentFirstResponder(const std::shared_ptr<UIResponder>& responder) {
    firstResponder() = responder;
}

}  // namespace lexivo
