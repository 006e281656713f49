#pragma once
// A panel's close button: round ends, black "Done", tag 33, no fill (BaseC adds the border).

#include "ui/kit/UIButton.h"

namespace lexivo {

class DoneButton : public UIButton {
public:
    void initWithFrame(CGRect frame) override;
};

}  // namespace lexivo
