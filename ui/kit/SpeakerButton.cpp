/*
 * Sets up a button with the speaker image as its normal-state background.
 */
#include "ui/kit/SpeakerButton.h"

#include "ui/kit/AssetNames.h"

namespace lexivo {

void SpeakerButton::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    setBackgroundImage(UIImage::imageNamed(assets::imageSpeaker), UIControlStateNormal);
}

}  // namespace lexivo
