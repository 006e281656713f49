/*
 * Keeps one source for the whole program behind a mutex, starting with a SystemRandom; a draw
 * copies the pointer under the lock and calls next() after releasing it.
 */
#include "ui/kit/RandomSource.h"

#include "ui/kit/SystemRandom.h"

#include <mutex>

namespace lexivo {

namespace {

std::mutex sourceMutex;

std::shared_ptr<RandomSource>& installed() {
    static std::shared_ptr<RandomSource> source = std::make_shared<SystemRandom>();
    return source;
}

}  // namespace

std::uint32_t randomUInt32() {
    std::shared_ptr<RandomSource> source;
    {
        std::lock_guard lock(sourceMutex);
        source = installed();
    }
    // The local copy keeps this source alive if another thread installs a new one meanwhile.
    return source->next();
}

std::shared_ptr<RandomSource> setRandomSource(std::shared_ptr<RandomSource> source) {
    std::lock_guard lock(sourceMutex);
    auto previous = installed();
    installed() = source ? std::move(source) : std::make_shared<SystemRandom>();
    return previous;
}

}  // namespace lexivo
