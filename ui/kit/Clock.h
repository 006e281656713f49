#pragma once
// Where the run loop's time comes from, in seconds. The window shell uses the system clock;
// tests and the headless replay use a ManualClock that only moves when told to.

namespace lexivo {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

}  // namespace lexivo
