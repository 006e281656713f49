#include "storage/SyncIds.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>

namespace lexivo {
namespace {

// Bytes from the system's entropy source, taken a block at a time: asking the library's random
// device for each id made an import of a long word list spend most of its time there.
class EntropyBuffer {
public:
    std::uint32_t next32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | next();
        return value;
    }

private:
    std::uint8_t next() {
        // A forked child must not hand out the bytes its parent has left.
        if (used_ == bytes_.size() || owner_ != ::getpid()) refill();
        return bytes_[used_++];
    }

    void refill() {
        std::size_t filled = 0;
        while (filled < bytes_.size()) {
            const ssize_t n = ::getrandom(bytes_.data() + filled, bytes_.size() - filled, 0);
            if (n > 0) filled += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EINTR) break;
        }
        // Without getrandom (an old kernel): the library's source.
        if (filled < bytes_.size()) {
            std::random_device device;
            for (std::size_t i = filled; i < bytes_.size(); ++i) bytes_[i] = static_cast<std::uint8_t>(device());
        }
        used_ = 0;
        owner_ = ::getpid();
    }

    std::array<std::uint8_t, 4096> bytes_{};
    std::size_t used_ = bytes_.size();
    pid_t owner_ = 0;
};

}  // namespace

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
    thread_local EntropyBuffer entropy;
    char id[33];
    std::snprintf(id, sizeof id, "%016llx%08x%08x", static_cast<unsigned long long>(next),
                  static_cast<unsigned>(entropy.next32()), static_cast<unsigned>(entropy.next32()));
    return id;
}

}  // namespace lexivo
