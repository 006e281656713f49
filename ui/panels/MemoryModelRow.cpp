/*
 * Shows the memory model in use and changes it, with the slow reading, fitting and storing done in
 * background work. Each background step returns a task that updates the labels, and reaches the
 * row through a weak pointer because the row may be gone by then. A fit worth keeping and the
 * defaults both go through keepOnWorker, which writes to the store before the model in force
 * changes. job_ is set while a fit runs, and finishFit clears it.
 */
#include "ui/panels/MemoryModelRow.h"

#include <cstdio>

#include "storage/KeptFits.h"
#include "storage/ProgressReader.h"
#include "storage/ProgressRecorder.h"
#include "study/MemoryModel.h"
#include "study/TrainingItems.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/RunLoop.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/FittedText.h"

namespace lexivo {
namespace {

constexpr double kButtonGap = 8;

// The RMSE values are fractions and are printed as percentages, so 0.041 reads 4.1 %. The closing
// word gives the fit's own verdict, reached before the store is written; if that write fails,
// keepOnWorker shows its reason instead of this line.
std::string lossLine(const FitResult& fit) {
    char text[128];
    std::snprintf(text, sizeof text, "log loss %.4f → %.4f, RMSE %.1f %% → %.1f %% · %s", fit.beforeScore.logLoss,
                  fit.fittedScore.logLoss, 100 * fit.beforeScore.rmseBins, 100 * fit.fittedScore.rmseBins,
                  fit.kept ? "kept" : "not better, not kept");
    return text;
}

// The parameters now in force with `weights` for them, to fold the store's words with.
MemoryModel modelWith(const FsrsWeights& weights) {
    MemoryModel model = currentMemoryModel();
    model.weights = weights;
    return model;
}

}  // namespace

// Needs the final frame, since all positions are shares of the bounds. A height of 150 gives 51
// for the top line, 63 for the buttons and 36 for the result; the buttons are then 36 high and
// start at 64.5, centred in their band.
void MemoryModelRow::build(ProgressRecorder* recorder) {
    recorder_ = recorder;
    const CGRect bounds = this->bounds();
    const double lineHeight = bounds.height * 0.34;
    const double buttonsHeight = bounds.height * 0.42;
    title_ = create<UILabel>(CGRectMake(0, 0, bounds.width * 0.36, lineHeight));
    title_->setTextColor(UIColor::initWithWhite(0.3, 1));
    setFittedText(*title_, "In use", UIFont::fontWithName(assets::fontAvenirMedium, 17), 12);
    addSubview(title_);
    status_ = create<UILabel>(CGRectMake(bounds.width * 0.36, 0, bounds.width * 0.64, lineHeight));
    status_->setTextAlignment(NSTextAlignment::Right);
    status_->setTextColor(UIColor::initWithWhite(0.4, 1));
    addSubview(status_);
    result_ = create<UILabel>(
        CGRectMake(0, lineHeight + buttonsHeight, bounds.width, bounds.height - lineHeight - buttonsHeight));
    result_->setTextAlignment(NSTextAlignment::Center);
    result_->setTextColor(UIColor::initWithWhite(0.45, 1));
    addSubview(result_);
    const double buttonHeight = std::min(36.0, buttonsHeight - 4);
    const double top = lineHeight + (buttonsHeight - buttonHeight) / 2;
    const double wide = (bounds.width - kButtonGap) * 0.58;
    fit_ = button(CGRectMake(0, top, wide, buttonHeight), "Fit to my reviews", kFitButtonTag);
    fit_->addTarget(this, &MemoryModelRow::fitTapped, UIControlEventTouchUpInside);
    defaults_ = button(CGRectMake(wide + kButtonGap, top, bounds.width - wide - kButtonGap, buttonHeight),
                       "Use defaults", kDefaultsButtonTag);
    defaults_->addTarget(this, &MemoryModelRow::defaultsTapped, UIControlEventTouchUpInside);
    // A provisional word taken from the model in memory, so that the line is not blank while
    // readChoice fetches the fuller description.
    showStatus(currentMemoryModel().weights == FsrsScheduler::kDefaultWeights ? "Default" : "Fitted");
    readChoice();
}

std::shared_ptr<UIButton> MemoryModelRow::button(CGRect frame, const char* title, long tag) {
    auto b = create<UIButton>(frame);
    b->setTitle(title, UIControlStateNormal);
    b->setTitleColor(ColorS::tone8(), UIControlStateNormal);
    b->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 15));
    b->layer().setCornerRadius(frame.height / 2);
    b->layer().setBorderColor(ColorS::tone8().CGColor());
    b->layer().setBorderWidth(1);
    b->setTag(tag);
    addSubview(b);
    return b;
}

void MemoryModelRow::showStatus(const std::string& text) {
    setFittedText(*status_, text, UIFont::fontWithName(assets::fontAvenirBook, 15), 10);
}

void MemoryModelRow::showResult(const std::string& text) {
    setFittedText(*result_, text, UIFont::fontWithName(assets::fontAvenirBook, 13), 9);
}

// The line says the choice kept in the store once a worker has read it.
void MemoryModelRow::readChoice() {
    const ProgressReader::Request request(recorder_);
    // Without a store to read, the provisional status stays.
    if (!request.readsStore()) return;
    const std::weak_ptr<MemoryModelRow> self = sharedThis<MemoryModelRow>();
    runInBackground([request, self]() -> RunLoop::Task {
        auto history = std::make_shared<const Expected<ProgressReader::FitHistory>>(request.runFitHistory());
        return [self, history] {
            const auto row = self.lock();
            // A read that comes back during a fit is dropped and leaves the status as it was.
            if (!row || row->fitting()) return;
            row->showStatus(*history ? keptFitDescription((*history)->kept) : "Cannot read your reviews");
        };
    });
}

// One button both starts and cancels. On a second tap job_ and the "Cancel" title stay as they
// are; they are reset when the worker's closing task calls finishFit.
void MemoryModelRow::fitTapped(UIButton&) {
    if (job_) {
        job_->cancelled = true;  // the worker stops at its next pass and keeps nothing
        return;
    }
    const ProgressReader::Request request(recorder_);
    job_ = std::make_shared<Job>();
    fit_->setTitle("Cancel", UIControlStateNormal);
    showResult("Reading your reviews…");
    const std::weak_ptr<MemoryModelRow> self = sharedThis<MemoryModelRow>();
    // The closure holds its own reference to the job, so the cancel flag stays valid even if the
    // row is destroyed or lets go of job_.
    runInBackground([request, self, job = job_]() -> RunLoop::Task {
        const auto history = request.runFitHistory();
        if (!history) {
            const std::string why = "Cannot read your reviews";
            return [self, why] {
                if (auto row = self.lock()) row->finishFit(why);
            };
        }
        // The fit is measured against the weights kept in the store, or against the defaults when
        // nothing has been kept.
        const FsrsWeights current = history->kept ? history->kept->weights : FsrsScheduler::kDefaultWeights;
        const TrainingItems items = TrainingItems::build(history->reviews);
        FitOptions options;
        options.progress = [self, job](int done, int most) {
            if (job->cancelled) return false;
            // 3 of 8 passes gives 37, and 8 of 8 gives 99 because the work is not over until the
            // result is handled. The inner max prevents a division by zero.
            const int percent = std::min(99, 100 * done / std::max(1, most));
            // Labels belong to the main loop, so the worker posts the text there instead of
            // setting it itself.
            RunLoop::main().post([self, job, percent] {
                const auto row = self.lock();
                // Comparing the job pointers discards progress that arrives late: after finishFit
                // job_ is null, and after a new tap it is another job, so an old percentage cannot
                // overwrite newer text.
                if (row && row->job_ == job && !job->cancelled)
                    row->showResult("Fitting… " + std::to_string(percent) + " %");
            });
            return true;
        };
        const FitResult fit = fitWeights(items, current, options);
        // The flag is read again because a tap may have come after the last progress call, when
        // the fit itself no longer noticed it.
        if (fit.cancelled || job->cancelled) {
            return [self] {
                if (auto row = self.lock()) row->finishFit("Cancelled: the model in use stays");
            };
        }
        if (fit.reviewsNeeded > 0) {
            const std::string line =
                "Needs " + groupedNumber(static_cast<long long>(fit.reviewsNeeded)) + " more reviews";
            return [self, line] {
                if (auto row = self.lock()) row->finishFit(line);
            };
        }
        const std::string line = lossLine(fit);
        // A fit that is no better ends here with its scores shown, and neither the store nor the
        // model in force is touched.
        if (!fit.kept)
            return [self, line] {
                if (auto row = self.lock()) row->finishFit(line);
            };
        return keepOnWorker(request, self, {request.now(), static_cast<int>(fit.reviews), fit.after}, line);
    });
}

// Cancels a running fit first, then keeps the default weights by the same path as a fit, with a
// review count of 0.
void MemoryModelRow::defaultsTapped(UIButton&) {
    if (job_) job_->cancelled = true;
    const ProgressReader::Request request(recorder_);
    if (!request.readsStore()) return;
    const std::weak_ptr<MemoryModelRow> self = sharedThis<MemoryModelRow>();
    runInBackground([request, self]() -> RunLoop::Task {
        return keepOnWorker(request, self, {request.now(), 0, FsrsScheduler::kDefaultWeights},
                            "Scheduling with the default parameters");
    });
}

// Kept in the store, its words folded with it there (on the worker: a long history takes a
// while); then the recorder and the review's intervals follow. A store that cannot be written
// keeps the model in use, and the line says so.
RunLoop::Task MemoryModelRow::keepOnWorker(const ProgressReader::Request& request,
                                           const std::weak_ptr<MemoryModelRow>& self, const KeptFit& fit,
                                           const std::string& line) {
    const auto file = request.file();
    if (!file)
        return [self] {
            if (auto row = self.lock()) row->finishFit("Nothing studied yet");
        };
    const MemoryModel model = modelWith(fit.weights);
    // The store is written first. On an error the function returns before scheduleWith, so the
    // model in force and the status line still agree with what was kept earlier.
    if (auto kept = keepFitInStore(*file, fit, model); !kept) {
        const std::string why = "Not kept: " + kept.error().message;
        return [self, why] {
            if (auto row = self.lock()) row->finishFit(why);
        };
    }
    // The recorder is captured separately from the row, so the new model takes effect even when
    // the panel has been closed meanwhile; only the labels depend on the row.
    return [self, model, fit, line, recorder = request.recorder()] {
        scheduleWith(model, recorder);
        if (auto row = self.lock()) {
            row->showStatus(keptFitDescription(fit));
            row->finishFit(line);
        }
    };
}

// The common end of every outcome. Clearing job_ makes fitting() false and lets the next tap start
// a new fit.
void MemoryModelRow::finishFit(const std::string& line) {
    job_.reset();
    fit_->setTitle("Fit to my reviews", UIControlStateNormal);
    showResult(line);
}

}  // namespace lexivo
