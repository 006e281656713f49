#pragma once
// A plain rounded button; the code that makes it gives the colours and title.

#include "ui/kit/UIButton.h"

namespace lexivo {

class ButtonR : public UIButton {
public:
    void initWithFrame(CGRect frame) override;
};

}  // namespace lexivo
