#pragma once
// The progress card above the menu squares. Its large line says what the review would give
// now: "20 new words", "35 to review" (due and new words together), or "All done for today ·
// next in 2 days", followed by "· 12 verb forms" when forms of the verb drill are due; the
// line below keeps "new: N · learnt: M · K days in a row", led by how many due words the
// day's cap holds back, if any; and a Review button. Work not kept comes first: while progress
// is not being written the two lines say so and why; a damaged progress file that was set
// aside is said, with the name it was kept under, until the learner taps the card; otherwise
// a tap on the two lines opens the stats panel (statsButton, its action the main screen's).
// Made of the toolkit's labels and buttons. refresh() asks ProgressReader for the figures again,
// on a worker (a learner who never studied has no store, and the card shows what a new one
// would): the two lines stay empty until they come, so the card never shows figures that are
// no longer true. A store that cannot be read is said in their place.

#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UIView.h"
#include "ui/widgets/ButtonR.h"

#include "study/StudyPlan.h"

#include <cstdint>
#include <memory>

namespace lexivo {

class ProgressRecorder;

class ProgressCard : public UIView {
public:
    static constexpr long kReviewButtonTag = -51;
    static constexpr long kNoticeButtonTag = -52;
    static constexpr long kStatsButtonTag = -53;

    using UIView::init;
    // The figures are read, and the saving state asked, through `recorder`, the store's owner;
    // without one (views tested alone) the card shows what a new learner would see.
    void init(CGRect frame, ProgressRecorder* recorder);
    void initWithFrame(CGRect frame) override;
    void refresh();
    // The tap on a notice of a file set aside: the notice is not shown again this run.
    void dismissNotice(UIButton& sender);

    const std::shared_ptr<UILabel>& dueLabel() const { return due_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detail_; }
    const std::shared_ptr<ButtonR>& reviewButton() const { return review_; }
    // Over the two lines; shown while a notice can be tapped away.
    const std::shared_ptr<UIButton>& noticeButton() const { return notice_; }
    // Over the two lines, under the notice: the stats panel.
    const std::shared_ptr<UIButton>& statsButton() const { return stats_; }

private:
    struct Figures;
    bool showNotice();
    void showRead(const Figures& figures);
    void showPlan(const StudyPlan::CardFigures& c, int verbForms, const StudyChoice& choice, WallTime now);
    void setLines(const std::string& first, const std::string& second, bool warning);

    ProgressRecorder* recorder_ = nullptr;
    std::shared_ptr<UILabel> due_;
    std::shared_ptr<UILabel> detail_;
    std::shared_ptr<ButtonR> review_;
    std::shared_ptr<UIButton> notice_;
    std::shared_ptr<UIButton> stats_;
    double dueFontSize_ = 30;
    bool setAsideSeen_ = false;
    std::uint64_t reads_ = 0;  // the latest read asked for: an older one that comes later is not shown
};

}  // namespace lexivo
