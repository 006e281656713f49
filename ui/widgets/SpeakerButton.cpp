/*
 * Gives the button its picture at creation; the frame's size is left to the caller.
 */
#include "ui/widgets/SpeakerButton.h"

#include "ui/widgets/AssetNames.h"

namespace lexivo {

void SpeakerButton::initWithFrame(CGRect frame) {
    UIButton::initWithFrame(frame);
    setBackgroundImage(UIImage::imageNamed(assets::imageSpeaker), UIControlStateNormal);
}

}  // namespace lexivo
