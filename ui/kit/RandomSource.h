#pragma once
// The program's one source of uniform 32-bit random numbers. By default it is the C library's
// arc4random; tests install a scripted or seeded source.
//
//     const std::uint32_t r = randomUInt32();   // then r % count

#include <cstdint>
#include <memory>

namespace lexivo {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t next() = 0;
};

// The next number from the installed source.
std::uint32_t randomUInt32();

// Installs a source (nullptr restores the system one); returns the previous source.
std::shared_ptr<RandomSource> setRandomSource(std::shared_ptr<RandomSource> source);

// Installs a source for the lifetime of a scope (tests).
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(std::shared_ptr<RandomSource> source) : previous_(setRandomSource(std::move(source))) {}
    ~ScopedRandomSource() { setRandomSource(previous_); }
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    std::shared_ptr<RandomSource> previous_;
};

}  // namespace lexivo
