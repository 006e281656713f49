/*
 * Runs the UIButton setup first, then puts the letter style on top.
 */
#include "ui/kit/keyBButton.h"

#include "ui/kit/abcButton.h"

namespace lexivo {

void keyBButton::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    abcButton::applyLetterStyle(*this);
}

}  // namespace lexivo
