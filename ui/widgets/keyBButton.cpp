/*
 * Takes its whole look from abcButton::applyLetterStyle, so changes there reach these keys too.
 */
#include "ui/widgets/keyBButton.h"

#include "ui/widgets/abcButton.h"

namespace lexivo {

void keyBButton::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    abcButton::applyLetterStyle(*this);
}

}  // namespace lexivo
