#pragma once
// A command button of the typing quiz: rounded, white title on green.

#include "ui/kit/UIButton.h"

namespace lexivo {

class MenuButton : public UIButton {
public:
    void initWithFrame(CGRect frame) override;
};

}  // namespace lexivo
