#pragma once
// Recognises a single tap: a touch that ends within `allowableMovement` points of where it
// began, inside the recognizer's view.

#include "ui/kit/UIGestureRecognizer.h"

namespace lexivo {

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr double allowableMovement = 10;

    void touchBegan(const UITouch& touch) override;
    void touchMoved(const UITouch& touch) override;
    void touchEnded(const UITouch& touch) override;
    void touchCancelled(const UITouch& touch) override;

private:
    bool tracking_ = false;
};

}  // namespace lexivo
