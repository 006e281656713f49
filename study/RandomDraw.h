#pragma once
// Where the study rules take their random numbers from: a function that returns the next
// uniform 32-bit number. The program passes its one random source; tests pass a script.

#include <cstdint>
#include <functional>

namespace lexivo {

using RandomDraw = std::function<std::uint32_t()>;

}  // namespace lexivo
