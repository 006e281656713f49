#pragma once
// The white, rounded field a learner's typed answer shows in, under the card of the review and
// of the verb drill. Its owner keeps the keyboard and fills it, so a tap on it takes nothing
// away; the owner gives the placeholder.

#include "ui/kit/UITextField.h"

namespace lexivo {

class AnswerField : public UITextField {
public:
    // The field's height in points.
    static constexpr double height = 40;

    void initWithFrame(CGRect frame) override;
};

}  // namespace lexivo
