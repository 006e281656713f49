/*
 * Builds two settings controls from outlined buttons and keeps what they show in step with a
 * stored value. A tap reaches a handler that works out the new index or number, redraws through
 * the control's own setter and only then calls the change action. An owner that calls the setter
 * directly gets the same redraw without the action, so loading a stored setting does not report a
 * change.
 */
#include "ui/widgets/SettingControls.h"

#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"

#include <algorithm>

namespace lexivo {
namespace {

constexpr double kRadius = 12;

std::shared_ptr<UIButton> outlinedButton(CGRect frame, const std::string& title) {
    auto button = create<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 16));
    button->layer().setCornerRadius(kRadius);
    button->layer().setBorderColor(ColorS::tone8().CGColor());
    button->layer().setBorderWidth(1);
    button->setClipsToBounds(true);
    return button;
}

}  // namespace

void SegmentedChoice::setTitles(const std::vector<std::string>& titles) {
    for (auto& segment : segments_) segment->removeFromSuperview();
    segments_.clear();
    // An empty title list divides by 1 instead of 0. With bounds 200 wide and two titles, each
    // share is 100: the buttons start at 0 and 100 and are 96 wide, which leaves a gap of 4.
    const double width = bounds().width / static_cast<double>(std::max<std::size_t>(1, titles.size()));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto segment =
            outlinedButton(CGRectMake(width * static_cast<double>(i), 0, width - 4, bounds().height), titles[i]);
        // The tag carries the index back to segmentTapped, so it must match the button's position
        // in segments_.
        segment->setTag(static_cast<long>(i));
        segment->addTarget(this, &SegmentedChoice::segmentTapped, UIControlEventTouchUpInside);
        addSubview(segment);
        segments_.push_back(segment);
    }
    // Keeps the earlier choice when it still fits and otherwise takes the last segment: choice 2
    // with two new titles becomes 1. The call also gives the new buttons their colours.
    setChosen(std::min(chosen_, titles.empty() ? 0 : titles.size() - 1));
}

void SegmentedChoice::setChosen(std::size_t index) {
    chosen_ = index;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const bool on = i == chosen_;
        segments_[i]->setBackgroundColor(on ? ColorS::tone8() : UIColor::whiteColor());
        segments_[i]->setTitleColor(on ? UIColor::whiteColor() : ColorS::tone8(), UIControlStateNormal);
    }
}

void SegmentedChoice::segmentTapped(UIButton& sender) {
    const auto index = static_cast<std::size_t>(sender.tag());
    // Tapping the segment already chosen neither redraws nor reports a change.
    if (index == chosen_) return;
    setChosen(index);
    if (changed_) changed_(index);
}

void NumberStepper::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    const double side = frame.height;
    minus_ = outlinedButton(CGRectMake(0, 0, side, side), "\u2212");
    minus_->setTitleColor(ColorS::tone8(), UIControlStateNormal);
    minus_->addTarget(this, &NumberStepper::stepDown, UIControlEventTouchUpInside);
    addSubview(minus_);
    plus_ = outlinedButton(CGRectMake(frame.width - side, 0, side, side), "+");
    plus_->setTitleColor(ColorS::tone8(), UIControlStateNormal);
    plus_->addTarget(this, &NumberStepper::stepUp, UIControlEventTouchUpInside);
    addSubview(plus_);
    label_ = create<UILabel>(CGRectMake(side, 0, frame.width - 2 * side, side));
    label_->setTextAlignment(NSTextAlignment::Center);
    label_->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 18));
    label_->setTextColor(UIColor::initWithWhite(0.3, 1));
    addSubview(label_);
}

void NumberStepper::setValue(int value) {
    value_ = value;
    // Needs label_, so initWithFrame must have run before this or setValueFormat is called. The
    // value is shown as given, even when it is not one of the steps.
    label_->setText(format_ ? format_(value) : std::to_string(value));
}

void NumberStepper::setValueFormat(std::function<std::string(int)> format) {
    format_ = std::move(format);
    setValue(value_);
}

void NumberStepper::stepDown(UIButton&) {
    // lower_bound finds the first step not below the value, so the one before it is strictly
    // smaller. With steps 70, 80, 90, the value 80 goes to 70 and 85 goes to 80; at 70, or with no
    // steps, nothing happens.
    const auto below = std::lower_bound(steps_.begin(), steps_.end(), value_);
    if (below != steps_.begin()) step(*std::prev(below));
}

void NumberStepper::stepUp(UIButton&) {
    // upper_bound finds the first step strictly above the value: 80 and 85 both go to 90, and 90
    // stays.
    const auto above = std::upper_bound(steps_.begin(), steps_.end(), value_);
    if (above != steps_.end()) step(*above);
}

void NumberStepper::step(int value) {
    setValue(value);
    if (changed_) changed_(value);
}

}  // namespace lexivo
