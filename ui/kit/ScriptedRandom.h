#pragma once
// Hands out the given numbers in order, then starts over. Counts the draws.

#include "ui/kit/RandomSource.h"

#include <cstddef>
#include <vector>

namespace lexivo {

class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> values) : values_(std::move(values)) {}
    std::uint32_t next() override {
        if (values_.empty()) return draws_++, 0;
        return values_[draws_++ % values_.size()];
    }
    std::size_t draws() const { return draws_; }

private:
    std::vector<std::uint32_t> values_;
    std::size_t draws_ = 0;
};

}  // namespace lexivo
