/*
 * Builds one button per title across the frame and paints the chosen one in reversed colours. The
 * titles must be stored before initWithFrame runs, which is why init takes them first. Taps do not
 * change the selection here; it moves only through setSelectedIndex.
 */
#include "ui/widgets/SegmentedSwitch.h"

#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"

#include <algorithm>

namespace lexivo {

void SegmentedSwitch::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    layer().setCornerRadius(cornerRadius);
    layer().setBorderColor(ColorS::tone8().CGColor());
    layer().setBorderWidth(1);
    setClipsToBounds(true);
    // The lower bound of 1 avoids dividing by zero when there are no titles. Two titles in a
    // 200-point frame get 100 points each.
    const double width = frame.width / static_cast<double>(std::max<std::size_t>(1, titles_.size()));
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        auto segment = create<UIButton>(CGRectMake(width * static_cast<double>(i), 0, width, frame.height));
        segment->setTitle(titles_[i], UIControlStateNormal);
        segment->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 14));
        addSubview(segment);
        segments_.push_back(segment);
    }
    // Runs after the loop because the colours are given only to segments that already exist.
    setSelectedIndex(0);
}

// Repaints every segment, so the one chosen before loses its fill. The index is stored unchecked;
// one past the end leaves no segment filled.
void SegmentedSwitch::setSelectedIndex(std::size_t index) {
    selected_ = index;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const bool chosen = i == index;
        segments_[i]->setBackgroundColor(chosen ? ColorS::tone8() : UIColor::whiteColor());
        segments_[i]->setTitleColor(chosen ? UIColor::whiteColor() : ColorS::tone8(), UIControlStateNormal);
    }
}

}  // namespace lexivo
