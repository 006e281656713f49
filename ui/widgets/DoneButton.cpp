/*
 * Styles the button as it is created. The radius of 25 is half the 50-point height that BaseC
 * gives it, and the tag lets BaseC::pressControlWithTag(33) press it.
 */
#include "ui/widgets/DoneButton.h"

namespace lexivo {

void DoneButton::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    layer().setCornerRadius(25);
    setClipsToBounds(true);
    setTitle("Done", UIControlStateNormal);
    setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    setTag(33);
}

}  // namespace lexivo
