#pragma once
// A clock that stands still until a test (or the headless replay) moves it.
// RunLoop::advance() moves it step by step through every deadline on the way; moving it with
// advanceBy() directly is how a test makes the main thread "late".

#include "ui/kit/Clock.h"

namespace lexivo {

class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0) : now_(start) {}
    double now() const override { return now_; }
    void set(double seconds) {
        if (seconds > now_) now_ = seconds;  // time never runs backwards
    }
    void advanceBy(double seconds) {
        if (seconds > 0) now_ += seconds;
    }

private:
    double now_;
};

}  // namespace lexivo
