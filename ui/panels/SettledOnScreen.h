#pragma once
// How a sitting's panel hears what the store kept for a grade it planned otherwise: the store's
// owner calls on its own thread, and the panel's settle(english, planned, kept) runs on the
// screen's, posted, if the panel is still there. Nothing waits for the owner.
//
//     recorder_->record(queue.gradeEvent(StudySource::Review), settledOnScreen(sharedThis<Review>()));

#include <memory>
#include <string>

#include "storage/ProgressRecorder.h"
#include "study/WordMemory.h"
#include "ui/kit/RunLoop.h"

namespace lexivo {

template <class Panel>
ProgressRecorder::SettledObserver settledOnScreen(const std::shared_ptr<Panel>& shownPanel) {
    const std::weak_ptr<Panel> panel = shownPanel;
    return [panel](const std::string& english, const WordMemory& planned, const WordMemory& kept) {
        RunLoop::main().post([panel, english, planned, kept] {
            if (const auto shown = panel.lock()) shown->settle(english, planned, kept);
        });
    };
}

}  // namespace lexivo
