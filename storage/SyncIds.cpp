#include "storage/SyncIds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace lexivo {

std::string newSyncId() {
    static std::atomic<std::uint64_t> last{0};
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::uint64_t now = static_cast<std::uint64_t>(std::max<std::int64_t>(ms, 0)) << 16;
    std::uint64_t previous = last.load();
    std::uint64_t next = 0;
    do next = std::max(now, previous + 1);
    while (!last.compare_exchange_weak(previous, next));
    // The system's entropy source, not the program's scripted random draws: tests that script
    // the draws must still get ids no other machine has.
    thread_local std::random_device device;
    char id[33];
    std::snprintf(id, sizeof id, "%016llx%08x%08x", static_cast<unsigned long long>(next),
                  static_cast<unsigned>(device()), static_cast<unsigned>(device()));
    return id;
}

}  // namespace lexivo
