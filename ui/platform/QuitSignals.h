#pragma once
// SIGTERM and SIGINT in a run without a window: once installed, either signal is taken as a
// request to quit, as the window takes its close button, instead of ending the process at once.
// The run stops at its next step and ends normally, so that what the learner did (answers still
// queued for the progress store) is written first. A second signal ends the process as usual.
//
//     QuitSignals::install();
//     while (more() && !QuitSignals::requested()) step();

namespace lexivo::platform {

class QuitSignals {
public:
    // For the rest of the process, through its last writes; installing twice does nothing more.
    static void install();
    // The signal that asked to quit, or 0.
    static int requested();
};

}  // namespace lexivo::platform
