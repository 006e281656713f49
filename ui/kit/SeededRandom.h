#pragma once
// A repeatable stream of uniform numbers from a seed (the headless replay and tests).

#include "ui/kit/RandomSource.h"

#include <random>

namespace lexivo {

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t next() override { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

}  // namespace lexivo
