#pragma once
// A key of the typing quiz keyboard: rounded, pale fill.

#include "ui/kit/UIButton.h"

namespace lexivo {

class keyBButton : public UIButton {
public:
    void initWithFrame(CGRect frame) override;
};

}  // namespace lexivo
