#pragma once
// The memory model panel's rows: what the review schedules with ("In use: Default", or "Fitted on
// 2027-01-04 · 5,214 reviews"), a "Fit to my reviews" button that fits the memory model to the
// learner's reviews on a worker (the line shows how far it is, the button becomes "Cancel") and
// keeps the fit when it predicts them better, and "Use defaults". A kept choice goes into the
// progress store, the recorder folds every word with it and the review's intervals follow.
// What a fit found, kept or not, is said on the line below ("log loss 0.3412 → 0.3287, RMSE
// 4.1 % → 2.2 % · kept").

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "storage/ProgressReader.h"
#include "study/FsrsFit.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UIView.h"

namespace lexivo {

class MemoryModelRow : public UIView {
public:
    static constexpr long kFitButtonTag = 140;
    static constexpr long kDefaultsButtonTag = 141;

    // Lays the rows out over the frame: the title and the choice in force (read on a worker),
    // the two buttons, and a shorter line for a fit's progress and result. The choice is read
    // from and kept through `recorder`, the store's owner (none: nothing studied).
    void build(ProgressRecorder* recorder);

    const std::shared_ptr<UILabel>& titleLabel() const { return title_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return status_; }
    // How far a fit is, and what it found.
    const std::shared_ptr<UILabel>& resultLabel() const { return result_; }
    const std::shared_ptr<UIButton>& fitButton() const { return fit_; }
    const std::shared_ptr<UIButton>& defaultsButton() const { return defaults_; }
    bool fitting() const { return job_ != nullptr; }

    void fitTapped(UIButton& sender);
    void defaultsTapped(UIButton& sender);

    // The job a fit runs in; shared with the worker, which may outlive the row.
    struct Job {
        std::atomic<bool> cancelled{false};
    };

private:
    std::shared_ptr<UIButton> button(CGRect frame, const char* title, long tag);
    void readChoice();
    void showStatus(const std::string& text);
    void showResult(const std::string& text);
    void finishFit(const std::string& line);
    static RunLoop::Task keepOnWorker(const ProgressReader::Request& request, const std::weak_ptr<MemoryModelRow>& self,
                                      const KeptFit& fit, const std::string& line);

    ProgressRecorder* recorder_ = nullptr;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UILabel> status_;
    std::shared_ptr<UILabel> result_;
    std::shared_ptr<UIButton> fit_;
    std::shared_ptr<UIButton> defaults_;
    std::shared_ptr<Job> job_;
};

}  // namespace lexivo
