#include "ui/kit/ServiceShutdown.h"

#include <mutex>
#include <utility>
#include <vector>

namespace lexivo {
namespace {

struct Stops {
    std::mutex mutex;
    std::vector<std::function<void()>> list;
};

Stops& stops() {
    static Stops registered;
    return registered;
}

}  // namespace

void ServiceShutdown::add(std::function<void()> stop) {
    std::lock_guard lock(stops().mutex);
    stops().list.push_back(std::move(stop));
}

void ServiceShutdown::run() {
    std::vector<std::function<void()>> list;
    {
        std::lock_guard lock(stops().mutex);
        list.swap(stops().list);
    }
    // Outside the lock: a stop waits for a thread that may itself be registering.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it) (*it)();
}

}  // namespace lexivo
