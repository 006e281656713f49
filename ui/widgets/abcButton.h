#pragma once
// A letter button of the letter index: rounded, black title, pale fill.

#include "ui/kit/UIButton.h"

namespace lexivo {

class abcButton : public UIButton {
public:
    void initWithFrame(CGRect frame) override;

    // The look letter buttons and the typing quiz's keys share: rounded, black title in
    // "Avenir-Medium" 18, pale fill.
    static void applyLetterStyle(UIButton& button);
};

}  // namespace lexivo
