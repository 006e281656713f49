#include "ui/widgets/StarButton.h"

#include "ui/widgets/AssetNames.h"

namespace lexivo {
namespace {

constexpr const char* kOutlined = "\u2606";  // WHITE STAR
constexpr const char* kFilled = "\u2605";    // BLACK STAR

}  // namespace

void StarButton::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, frame.height * 0.8));
    setStarred(false);
}

void StarButton::setStarred(bool starred) {
    starred_ = starred;
    setTitle(starred ? kFilled : kOutlined, UIControlStateNormal);
    // Gold on the green card when set; white, like the card's word, when not.
    setTitleColor(starred ? UIColor::initWithRed(1, 0.84, 0.25, 1) : UIColor::whiteColor(), UIControlStateNormal);
}

}  // namespace lexivo
