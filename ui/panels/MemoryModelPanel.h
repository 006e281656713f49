#pragma once
// The memory model's panel, opened from the settings' "Memory model" line: what the review
// schedules with, a fit to the learner's own reviews and the defaults again (MemoryModelRow),
// under a title and a line saying what a fit does. Done or Escape closes it (BaseC); F fits
// (or cancels the fit) as the button does, D goes back to the defaults.

#include <memory>

#include "ui/panels/MemoryModelRow.h"
#include "ui/widgets/BaseC.h"

namespace lexivo {

class MemoryModelPanel : public BaseC {
public:
    static constexpr long kTag = 101;

    using UIView::init;
    // The row reads and keeps the memory model's choice through `recorder`.
    void init(CGRect frame, ProgressRecorder* recorder);
    void initWithFrame(CGRect frame) override;
    bool keyDown(Key key) override;

    const std::shared_ptr<MemoryModelRow>& row() const { return row_; }

private:
    ProgressRecorder* recorder_ = nullptr;
    std::shared_ptr<MemoryModelRow> row_;
};

}  // namespace lexivo
