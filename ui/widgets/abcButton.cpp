/*
 * Keeps the letter look in a static function that takes any UIButton, so that keyBButton can use
 * it without deriving from this class. A change to it shows on both kinds of button.
 */
#include "ui/widgets/abcButton.h"

#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"

namespace lexivo {

void abcButton::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    applyLetterStyle(*this);
}

void abcButton::applyLetterStyle(UIButton& button) {
    button.layer().setCornerRadius(12);
    button.setClipsToBounds(true);
    button.setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button.titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 18));
    button.setBackgroundColor(ColorS::tone1());
}

}  // namespace lexivo
