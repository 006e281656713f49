#pragma once
// A small bar chart made of the toolkit's views, so the window draws it as it draws the rest
// (kept picture, damage, every scale) rather than laying down a picture made elsewhere: a
// title with the tallest bar's value at the right, one bar a day from a baseline, one bar
// (today's) in a colour of its own, and the first and last days' names under the ends.
//
//     chart->setBars("Reviews a day, last 30 days", counts, 29, "Dec 7", "today");

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/kit/UILabel.h"
#include "ui/kit/UIView.h"

namespace lexivo {

class BarChartView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    // `highlighted`: the bar drawn in the other colour, if any.
    void setBars(const std::string& title, const std::vector<int>& values, std::optional<std::size_t> highlighted,
                 const std::string& firstLabel, const std::string& lastLabel);

    const std::shared_ptr<UILabel>& titleLabel() const { return title_; }
    // "most 12": the tallest bar's value.
    const std::shared_ptr<UILabel>& scaleLabel() const { return scale_; }
    // One per value, in order; a bar of 0 is there with no height.
    const std::vector<std::shared_ptr<UIView>>& bars() const { return bars_; }
    const std::shared_ptr<UILabel>& firstLabel() const { return first_; }
    const std::shared_ptr<UILabel>& lastLabel() const { return last_; }
    CGRect plotFrame() const { return plot_; }

private:
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UILabel> scale_;
    std::shared_ptr<UIView> baseline_;
    std::vector<std::shared_ptr<UIView>> bars_;
    std::shared_ptr<UILabel> first_;
    std::shared_ptr<UILabel> last_;
    CGRect plot_{};
};

}  // namespace lexivo
