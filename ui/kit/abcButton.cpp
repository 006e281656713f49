/*
 * Sets the button up through UIButton first, then lays the letter look over it, clipping contents
 * to the 12-point rounded corners.
 */
#include "ui/kit/abcButton.h"

#include "ui/kit/AssetNames.h"
#include "ui/kit/ColorS.h"

namespace lexivo {

void abcButton::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    layer().setCornerRadius(12);
    setClipsToBounds(true);
    setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 18));
    setBackgroundColor(ColorS::tone1());
}

}  // namespace lexivo
