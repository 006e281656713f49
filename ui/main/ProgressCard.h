#pragma once
// The progress card above the menu squares: the number of words due today, large; below it
// "new: N · learnt: M · K days in a row"; and a Review button. With nothing due and the day's
// new words done it says "All done for today" and when the next words fall due. Made of the
// toolkit's labels and a button; refresh() reads the progress store again (read only: a
// learner who never studied has no store, and the card shows what a new one would).

#include "ui/kit/UILabel.h"
#include "ui/kit/UIView.h"
#include "ui/widgets/ButtonR.h"

#include <memory>

namespace lexivo {

class ProgressCard : public UIView {
public:
    static constexpr long kReviewButtonTag = -51;

    void initWithFrame(CGRect frame) override;
    void refresh();

    const std::shared_ptr<UILabel>& dueLabel() const { return due_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detail_; }
    const std::shared_ptr<ButtonR>& reviewButton() const { return review_; }

private:
    std::shared_ptr<UILabel> due_;
    std::shared_ptr<UILabel> detail_;
    std::shared_ptr<ButtonR> review_;
};

}  // namespace lexivo
