#pragma once
// The C library's arc4random (or the kernel's getrandom where the C library lacks it).

#include "ui/kit/RandomSource.h"

namespace lexivo {

class SystemRandom : public RandomSource {
public:
    std::uint32_t next() override;
};

}  // namespace lexivo
