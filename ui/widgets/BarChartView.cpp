/*
 * Places the fixed labels, the baseline and the plot rectangle once, in initWithFrame. Each
 * setBars call then refills the labels and builds the bars anew inside that stored rectangle, so
 * initWithFrame has to run first. Nothing here lays the chart out again for a later frame.
 */
#include "ui/widgets/BarChartView.h"

#include <algorithm>

#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/FittedText.h"

namespace lexivo {
namespace {

constexpr double kTitleHeight = 18;
constexpr double kLabelHeight = 14;

std::shared_ptr<UILabel> smallLabel(CGRect frame, NSTextAlignment alignment) {
    auto label = create<UILabel>(frame);
    label->setTextAlignment(alignment);
    label->setTextColor(UIColor::grayColor());
    label->setFont(UIFont::fontWithName(assets::fontAvenirBook, 11));
    return label;
}

}  // namespace

void BarChartView::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    const double W = frame.width, H = frame.height;
    title_ = create<UILabel>(CGRectMake(0, 0, W * 0.72, kTitleHeight));
    title_->setTextColor(UIColor::initWithWhite(0.3, 1));
    title_->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 13));
    addSubview(title_);
    scale_ = smallLabel(CGRectMake(W * 0.72, 0, W * 0.28, kTitleHeight), NSTextAlignment::Right);
    addSubview(scale_);
    // With H = 100 the plot runs from y 20 to 84 and the end labels start at 86. Below H = 40 it
    // stays 4 high.
    plot_ = CGRectMake(0, kTitleHeight + 2, W, std::max(4.0, H - kTitleHeight - 2 - kLabelHeight - 2));
    baseline_ = create<UIView>(CGRectMake(0, CGRectGetMaxY(plot_), W, 1));
    baseline_->setBackgroundColor(UIColor::lightGrayColor());
    addSubview(baseline_);
    first_ = smallLabel(CGRectMake(0, H - kLabelHeight, W / 2, kLabelHeight), NSTextAlignment::Left);
    addSubview(first_);
    last_ = smallLabel(CGRectMake(W / 2, H - kLabelHeight, W / 2, kLabelHeight), NSTextAlignment::Right);
    addSubview(last_);
}

void BarChartView::setBars(const std::string& title, const std::vector<int>& values,
                           std::optional<std::size_t> highlighted, const std::string& firstLabel,
                           const std::string& lastLabel) {
    setFittedText(*title_, title, UIFont::fontWithName(assets::fontAvenirMedium, 13), 9);
    // The bars are subviews too, so clearing the vector alone would leave the old ones showing.
    for (const auto& bar : bars_) bar->removeFromSuperview();
    bars_.clear();
    // Negative values count as 0. When most is 0 the scale text is empty and the division below is
    // skipped.
    const int most = values.empty() ? 0 : std::max(0, *std::max_element(values.begin(), values.end()));
    scale_->setText(most > 0 ? "most " + std::to_string(most) : "");
    const double slot = values.empty() ? plot_.width : plot_.width / static_cast<double>(values.size());
    // For 300 points and 30 values, a slot is 10 and a bar 7, with 1.5 free on either side.
    const double width = std::max(1.0, slot * 0.7);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // In a plot 64 high with most 12, a value of 3 gives 16.
        const double height = most > 0 ? plot_.height * std::max(0, values[i]) / most : 0;
        auto bar = create<UIView>(CGRectMake(plot_.x + slot * static_cast<double>(i) + (slot - width) / 2,
                                             CGRectGetMaxY(plot_) - height, width, height));
        // An empty `highlighted` equals no index, so no bar gets the other colour.
        bar->setBackgroundColor(highlighted == i ? ColorS::tone8() : UIColor::initWithRed(0.27, 0.63, 0.67, 1));
        addSubview(bar);
        bars_.push_back(bar);
    }
    first_->setText(firstLabel);
    last_->setText(lastLabel);
}

}  // namespace lexivo
