/*
 * Rounds the corners by 12 points and clips the button's content to that shape.
 */
#include "ui/widgets/ButtonR.h"

namespace lexivo {

void ButtonR::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    layer().setCornerRadius(12);
    setClipsToBounds(true);
}

}  // namespace lexivo
