#include "ui/kit/NeedsDisplay.h"

#include <atomic>

namespace lexivo {

namespace {
// Starts set: the first frame must be drawn.
std::atomic<bool> flag{true};
}  // namespace

void NeedsDisplay::set() { flag.store(true, std::memory_order_relaxed); }
bool NeedsDisplay::isSet() { return flag.load(std::memory_order_relaxed); }
bool NeedsDisplay::testAndClear() { return flag.exchange(false, std::memory_order_relaxed); }

}  // namespace lexivo
