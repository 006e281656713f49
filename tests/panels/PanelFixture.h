#pragma once
// What the study panels' tests share: the clock's zone held at UTC, so that a study day starts
// where the fixtures' times say, and a panel opened in the fixture's window with the learner's
// progress, read on a worker, already come in.

#include "tests/support/InTimeZone.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/Create.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIWindow.h"

#include <cstdlib>
#include <ctime>
#include <memory>

namespace lexivo::testing {

// A panel handed the store's owner gets the one the test installed, as the main screen hands it.
template <class Panel, class... Owner>
std::shared_ptr<Panel> openPanel(UIWindow& window, double w, double h, Owner*... owner) {
    auto panel = create<Panel>(CGRectMake(0, 0, w, h), owner...);
    window.addSubview(panel);
    waitForBackgroundWork();
    RunLoop::main().runDue();
    return panel;
}

}  // namespace lexivo::testing
