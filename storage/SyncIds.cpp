#include "storage/SyncIds.h"

#include <cstdio>
#include <random>

namespace lexivo {

std::string newSyncId() {
    // The system's entropy source, not the program's scripted random draws: tests that script
    // the draws must still get ids no other machine has.
    thread_local std::random_device device;
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}

}  // namespace lexivo
