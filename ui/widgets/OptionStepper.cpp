/*
 * Shows one name out of a list and moves through the list by index with two arrow buttons. A tap
 * goes through stepBack or stepOn to step, which updates the label and then reports the index;
 * setOptions and setChosen update the label alone. The label is made in initWithFrame, so that
 * must run before options are set.
 */
#include "ui/widgets/OptionStepper.h"

#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"

namespace lexivo {
namespace {

std::shared_ptr<UIButton> arrowButton(CGRect frame, const char* title) {
    auto button = create<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(ColorS::tone8(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 20));
    // Half the height turns the square frames passed in below into circles.
    button->layer().setCornerRadius(frame.height / 2);
    button->layer().setBorderColor(ColorS::tone8().CGColor());
    button->layer().setBorderWidth(1);
    button->setClipsToBounds(true);
    return button;
}

}  // namespace

void OptionStepper::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    const double side = frame.height;
    back_ = arrowButton(CGRectMake(0, 0, side, side), "\u2039");
    back_->addTarget(this, &OptionStepper::stepBack, UIControlEventTouchUpInside);
    addSubview(back_);
    on_ = arrowButton(CGRectMake(frame.width - side, 0, side, side), "\u203a");
    on_->addTarget(this, &OptionStepper::stepOn, UIControlEventTouchUpInside);
    addSubview(on_);
    label_ = create<UILabel>(CGRectMake(side, 0, frame.width - 2 * side, side));
    label_->setTextAlignment(NSTextAlignment::Center);
    label_->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 15));
    label_->setTextColor(UIColor::initWithWhite(0.3, 1));
    addSubview(label_);
}

// Keeps the chosen index if the new list still has it, otherwise goes back to the first option:
// index 3 becomes 0 when only two options are left. The label is refreshed either way, as the name
// at the same index may differ.
void OptionStepper::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    setChosen(chosen_ < options_.size() ? chosen_ : 0);
}

void OptionStepper::setChosen(std::size_t index) {
    // An index outside the list is ignored, which also covers every index while the list is empty.
    if (index >= options_.size()) return;
    chosen_ = index;
    label_->setText(options_[index]);
}

void OptionStepper::stepBack(UIButton&) {
    // The test comes before the subtraction because the index is unsigned and 0 - 1 would wrap to
    // a huge value.
    if (chosen_ > 0) step(chosen_ - 1);
}

void OptionStepper::stepOn(UIButton&) {
    // Adding on the left avoids size() - 1, which would wrap for an empty list.
    if (chosen_ + 1 < options_.size()) step(chosen_ + 1);
}

// The new index is stored before the action runs, so the action can already read it from chosen().
void OptionStepper::step(std::size_t index) {
    setChosen(index);
    if (changed_) changed_(index);
}

}  // namespace lexivo
