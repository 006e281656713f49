/*
 * Calls the target of a recognised gesture unless the recognizer is disabled.
 */
#include "ui/kit/UIGestureRecognizer.h"

namespace lexivo {

void UIGestureRecognizer::sendAction() {
    if (!enabled_) return;
    auto keep = weak_from_this().lock();
    action_(*this);
}

}  // namespace lexivo
