#include "storage/SyncIds.h"

#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <random>

namespace lexivo {
namespace {

// Bytes from the system's entropy source, taken a block at a time: one call per id made an
// import of a long word list spend most of its time asking for four bytes at a time.
class EntropyBuffer {
public:
    std::uint8_t next() {
        // A forked child must not hand out the bytes its parent has left.
        if (used_ == bytes_.size() || owner_ != ::getpid()) refill();
        return bytes_[used_++];
    }

private:
    void refill() {
        std::size_t filled = 0;
        while (filled < bytes_.size()) {
            const ssize_t n = ::getrandom(bytes_.data() + filled, bytes_.size() - filled, 0);
            if (n > 0) filled += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EINTR) break;
        }
        // Without getrandom (an old kernel): the library's source, as before.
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
    // The system's entropy source, not the program's scripted random draws: tests that script
    // the draws must still get ids no other machine has.
    thread_local EntropyBuffer entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(32, '0');
    for (std::size_t i = 0; i < 32; i += 2) {
        const std::uint8_t byte = entropy.next();
        id[i] = kHex[byte >> 4];
        id[i + 1] = kHex[byte & 0xF];
    }
    return id;
}

}  // namespace lexivo
