/*
 * Makes the card, its button and the speaker as siblings in the owner's view, added in that order
 * so that each lies over the one before. The speaker starts with an empty frame, so setHeight()
 * has to follow build() before it can be seen or tapped.
 */
#include "ui/panels/StudyCard.h"

#include "ui/kit/Create.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/SpeakerButton.h"

#include <algorithm>

namespace lexivo {

void StudyCard::build(UIView& owner, double width, double top, long cardTag, long speakerTag) {
    const double side = sideFor(width);
    card_ = create<UIView>(CGRectMake((width - side) / 2, top, side, side));
    card_->layer().setCornerRadius(cornerRadius);
    card_->setClipsToBounds(true);
    card_->setBackgroundColor(ColorS::tone8());
    card_->setTurnsOver(true);  // its side is drawn before a tap turns it
    owner.addSubview(card_);
    button_ = create<UIButton>(card_->frame());
    button_->setTag(cardTag);
    owner.addSubview(button_);
    speaker_ = create<SpeakerButton>(CGRectZero);
    speaker_->setTag(speakerTag);
    owner.addSubview(speaker_);
}

double StudyCard::setHeight(double height) {
    CGRect frame = card_->frame();
    frame.height = height;
    card_->setFrame(frame);
    button_->setFrame(frame);
    // A quarter of the height limits the speaker on a low card: 100 points tall allows at most 25.
    const double side = std::min(SpeakerButton::size, height / 4);
    speaker_->setFrame(CGRectMake(frame.x + frame.width - side - 8, frame.y + 8, side, side));
    return side;
}

}  // namespace lexivo
