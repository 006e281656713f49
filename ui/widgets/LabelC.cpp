/*
 * Sets the text colour and alignment after the base setup, so that these values stand.
 */
#include "ui/widgets/LabelC.h"

namespace lexivo {

void LabelC::initWithFrame(CGRect frame) {
    UILabel::initWithFrame(frame);
    setTextColor(UIColor::whiteColor());
    setTextAlignment(NSTextAlignment::Center);
}

}  // namespace lexivo
