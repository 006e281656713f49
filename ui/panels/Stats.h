#pragma once
// The stats panel, opened by a tap on the progress card or the i key on the main screen: two
// charts drawn as the window draws (reviews a day over the last 30 days, words due a day over
// the next 30, today's bar in the accent colour), the true retention over the last 30 days
// (words already in review graded above Again), the days in a row, the words new / learning /
// young / mature, and the ten hardest words. The figures are read on a worker
// (ProgressReader) and shown when they come; until then the lines say they are being read, and
// a store that cannot be read is said in their place; progress changed by other means (a sync
// pass) reads them again. Done or Escape closes it (BaseC).

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/kit/UILabel.h"
#include "ui/widgets/BarChartView.h"
#include "ui/widgets/BaseC.h"

namespace lexivo {

struct StudyStats;
class ProgressRecorder;

class Stats : public BaseC {
public:
    static constexpr long kTag = 110;

    using UIView::init;
    // The figures are read through `recorder`, the store's owner (none: nothing studied).
    void init(CGRect frame, ProgressRecorder* recorder);
    void initWithFrame(CGRect frame) override;
    // Reads the figures again (on a worker).
    void refresh();

    const std::shared_ptr<BarChartView>& reviewsChart() const { return reviews_; }
    const std::shared_ptr<BarChartView>& dueChart() const { return due_; }
    // The retention, the days in a row and the words by how far they are learnt, in that order.
    const std::vector<std::shared_ptr<UILabel>>& figureLabels() const { return figures_; }
    // "Hardest words", then one label per word (empty while there is none).
    const std::shared_ptr<UILabel>& hardestTitle() const { return hardestTitle_; }
    const std::vector<std::shared_ptr<UILabel>>& hardestLabels() const { return hardest_; }

private:
    ProgressRecorder* recorder_ = nullptr;
    void show(const StudyStats& stats);
    void showProblem(const std::string& problem);
    std::shared_ptr<UILabel> addLabel(CGRect frame, double size, bool medium);

    std::shared_ptr<BarChartView> reviews_;
    std::shared_ptr<BarChartView> due_;
    std::vector<std::shared_ptr<UILabel>> figures_;
    std::shared_ptr<UILabel> hardestTitle_;
    std::vector<std::shared_ptr<UILabel>> hardest_;
    std::uint64_t reads_ = 0;  // the latest read asked for: an older one that comes later is not shown
};

}  // namespace lexivo
