#include "ui/kit/NSTimer.h"

#include "ui/kit/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace lexivo {

namespace {
// A timer cannot fire more often than this (a zero interval would spin the loop).
constexpr double kMinimumInterval = 0.0001;
}  // namespace

std::shared_ptr<NSTimer> NSTimer::schedule(double interval, Action<NSTimer> action, std::shared_ptr<void> target,
                                           std::any userInfo, bool repeats) {
    auto timer = std::make_shared<NSTimer>();
    RunLoop& loop = RunLoop::main();
    timer->action_ = std::move(action);
    timer->target_ = std::move(target);
    timer->userInfo_ = std::move(userInfo);
    timer->interval_ = std::max(interval, kMinimumInterval);
    timer->repeats_ = repeats;
    timer->start_ = loop.now();
    timer->ticks_ = 1;
    timer->fireDate_ = timer->start_ + timer->interval_;
    timer->valid_ = true;
    loop.addTimer(timer);
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                                 std::function<void(NSTimer&)> block) {
    return schedule(interval, Action<NSTimer>::of(std::move(block)), nullptr, {}, repeats);
}

void NSTimer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    // Release the target only after leaving the loop's list: the target may own this timer.
    auto keepAlive = weak_from_this().lock();
    RunLoop::main().removeTimer(this);
    target_.reset();
}

void NSTimer::fire() {
    if (!valid_) return;
    auto keepAlive = weak_from_this().lock();
    if (!repeats_) {
        // A one-shot timer is spent before its action runs, as isValid() then tells, but keeps
        // its target until the action has returned.
        auto target = std::move(target_);
        valid_ = false;
        RunLoop::main().removeTimer(this);
        action_(*this);
        return;
    }
    // The next date on the timer's grid after now: ticks missed while the thread was busy
    // are dropped, not made up.
    const double now = RunLoop::main().now();
    const double passed = std::floor((now + RunLoop::epsilon - start_) / interval_);
    ticks_ = std::max(ticks_ + 1, static_cast<long long>(passed) + 1);
    fireDate_ = start_ + static_cast<double>(ticks_) * interval_;
    action_(*this);
}

}  // namespace lexivo
