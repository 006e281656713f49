#include "ui/kit/SystemRandom.h"

#include <cstdlib>

#if !LEXIVO_HAVE_ARC4RANDOM
#include <sys/random.h>
#include <random>
#endif

namespace lexivo {

std::uint32_t SystemRandom::next() {
#if LEXIVO_HAVE_ARC4RANDOM
    return ::arc4random();
#else
    std::uint32_t value = 0;
    if (::getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
    // The kernel refused: fall back to a generator seeded once from the clock.
    static std::mt19937 fallback(std::random_device{}());
    return static_cast<std::uint32_t>(fallback());
#endif
}

}  // namespace lexivo
