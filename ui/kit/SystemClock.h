#pragma once
// Monotonic time in seconds since the clock was made.

#include "ui/kit/Clock.h"

#include <chrono>

namespace lexivo {

class SystemClock : public Clock {
public:
    SystemClock() : start_(std::chrono::steady_clock::now()) {}
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace lexivo
