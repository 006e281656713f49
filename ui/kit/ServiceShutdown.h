#pragma once
// The one place that orders the end of the program. A service with a thread of its own that
// uses what the window system gives (the speech worker inside the audio device) or that must
// finish its writing before anything else goes (the progress writer) registers a stop here;
// the shell runs every stop once, the latest registered first, after the application's
// termination and before it closes the window system (SDL_Quit).
//
//     ServiceShutdown::add([] { speech::stopSpeaker(); });
//     ...
//     application.terminate();
//     ServiceShutdown::run();   // then SDL_Quit

#include <functional>

namespace lexivo {

class ServiceShutdown {
public:
    static void add(std::function<void()> stop);
    // Runs and forgets the stops registered so far; a second run has nothing to do.
    static void run();
};

}  // namespace lexivo
