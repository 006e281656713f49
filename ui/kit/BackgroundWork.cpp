#include "ui/kit/BackgroundWork.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "support/Diagnostics.h"

namespace lexivo {
namespace {

struct Running {
    std::mutex mutex;
    std::condition_variable done;
    std::size_t count = 0;
};

Running& running() {
    static Running r;
    return r;
}

}  // namespace

void runInBackground(std::function<RunLoop::Task()> work) {
    {
        std::lock_guard lock(running().mutex);
        ++running().count;
    }
    std::thread([work = std::move(work)] {
        RunLoop::Task show;
        try {
            show = work();
        } catch (const std::exception& e) {
            // The work reports its own failures in the task it returns; one that escapes
            // leaves nothing to show, and is said where a developer looks.
            diag::systemLog(std::string("Work in the background failed and shows nothing: ") + e.what());
        }
        if (show) RunLoop::main().post(std::move(show));
        // Notified under the lock: a waiter cannot go on (and the program end) before this
        // thread is done with the loop.
        std::lock_guard lock(running().mutex);
        --running().count;
        running().done.notify_all();
    }).detach();
}

void waitForBackgroundWork() {
    std::unique_lock lock(running().mutex);
    running().done.wait(lock, [] { return running().count == 0; });
}

}  // namespace lexivo
