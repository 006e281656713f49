#pragma once
// Recognises a single tap: a touch that ends within `allowableMovement` points of where it
// began, inside the recognizer's view.

#include "ui/kit/UIGestureRecognizer.h"

namespace lexivo {

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr double allowableMovement = 10;

    void touchesBegan(const UITouch& touch) override;
    void touchesMoved(const UITouch& touch) override;
    void touchesEnded(const UITouch& touch) override;
    void touchesCancelled(const UITouch& touch) override;

private:
    bool tracking_ = false;
};

}  // namespace lexivo
