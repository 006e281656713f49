#include "ui/platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace lexivo::platform {
namespace {

volatile std::sig_atomic_t quitSignal = 0;

extern "C" void askToQuit(int signal) { quitSignal = signal; }

}  // namespace

void QuitSignals::install() {
    struct sigaction action {};
    action.sa_handler = askToQuit;
    sigemptyset(&action.sa_mask);
    // The first signal asks; the handler is gone after it, so a second one ends the process.
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int QuitSignals::requested() { return quitSignal; }

}  // namespace lexivo::platform
