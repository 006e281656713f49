#pragma once
// The small round button with a loudspeaker that says the word beside it: a plain button whose
// background image is "speaker.png"; its owner gives it the action.

#include "ui/kit/UIButton.h"

namespace lexivo {

class SpeakerButton : public UIButton {
public:
    // The side of the square button in points.
    static constexpr double size = 40;

    void initWithFrame(CGRect frame) override;
};

}  // namespace lexivo
