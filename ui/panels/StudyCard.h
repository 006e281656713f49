#pragma once
// The card of a study panel (the review's, the verb drill's): a rounded blue card, a button as
// large as the card over it (a tap turns the card) and the speaker in its top right corner,
// over the card's button, so that a tap on it says the word without turning the card. Like the
// grade row it puts its views straight into the owner panel; the owner fills the card with
// what it says, gives the tags and the actions and shows or hides the pieces.

#include "ui/kit/UIButton.h"
#include "ui/kit/UIView.h"

#include <memory>

namespace lexivo {

class StudyCard {
public:
    static constexpr double cornerRadius = 15;
    static constexpr double wideSide = 400;  // the card's width where the screen is wider

    // The card's width on a panel `width` wide.
    static double sideFor(double width) { return width > 700 ? wideSide : width - 40; }

    // A square card centred across a panel `width` wide with its top at `top`.
    template <class T, class Turn, class Speak>
    void build(UIView& owner, double width, double top, long cardTag, long speakerTag, T* target, Turn turn,
               Speak speak) {
        build(owner, width, top, cardTag, speakerTag);
        button_->addTarget(target, turn, UIControlEventTouchUpInside);
        speaker_->addTarget(target, speak, UIControlEventTouchUpInside);
    }

    // Makes the card `height` tall from its top, its button with it, and sets the speaker into
    // its corner; gives the speaker's side, which the owner's other corner buttons take too.
    double setHeight(double height);

    const std::shared_ptr<UIView>& view() const { return card_; }
    const std::shared_ptr<UIButton>& button() const { return button_; }
    const std::shared_ptr<UIButton>& speaker() const { return speaker_; }

private:
    void build(UIView& owner, double width, double top, long cardTag, long speakerTag);

    std::shared_ptr<UIView> card_;
    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UIButton> speaker_;
};

}  // namespace lexivo
