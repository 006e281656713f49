#pragma once
// Work off the screen's thread whose result the screen shows: `work` runs on a thread of its
// own and returns the task that shows its result, which is posted to the main run loop (it runs
// at the next runDue()). Slow reads stay off the screen's thread this way.
//
//     runInBackground([request] { auto reading = request.run(); return [reading] { show(reading); }; });
//
// waitForBackgroundWork() blocks until every such piece of work has finished and posted its
// task. Headless runs wait there before they draw, so that a picture never depends on how fast
// a worker was.

#include "ui/kit/RunLoop.h"

#include <functional>

namespace lexivo {

void runInBackground(std::function<RunLoop::Task()> work);
void waitForBackgroundWork();

}  // namespace lexivo
