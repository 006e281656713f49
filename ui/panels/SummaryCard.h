#pragma once
// The card a finished sitting shows in its card's place (the review's, the verb drill's): a
// rounded blue card of a few centred white lines, the first (what was done) larger than the
// rest. It stays hidden until the owner fills its lines and shows it.

#include "ui/kit/UILabel.h"
#include "ui/kit/UIView.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace lexivo {

class SummaryCard : public UIView {
public:
    using UIView::init;
    // `lines` lines spread down the card with half a line's room above the first, the first in
    // `titleSize` and the others in `lineSize`.
    void init(CGRect frame, std::size_t lines, double titleSize, double lineSize);
    void initWithFrame(CGRect frame) override;

    const std::vector<std::shared_ptr<UILabel>>& lines() const { return lines_; }

private:
    std::vector<std::shared_ptr<UILabel>> lines_;
};

}  // namespace lexivo
