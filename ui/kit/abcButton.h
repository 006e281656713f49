#pragma once
// A letter button of the letter index: rounded, black title, pale fill.

#include "ui/kit/UIButton.h"

namespace lexivo {

class abcButton : public UIButton {
public:
    void initWithFrame(CGRect frame) override;
};

}  // namespace lexivo
