/*
 * Applies the whole look once, at creation. The fill is tone8, the same green that BaseC uses for
 * the border of doneb, so a change to that palette entry shows on both.
 */
#include "ui/widgets/MenuButton.h"

#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"

namespace lexivo {

void MenuButton::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    layer().setCornerRadius(15);
    setClipsToBounds(true);
    setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 18));
    setBackgroundColor(ColorS::tone8());
}

}  // namespace lexivo
