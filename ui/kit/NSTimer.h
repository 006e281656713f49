#pragma once
// A timer on the main run loop. A repeating timer fires every interval after it was scheduled;
// a tick that comes late (the main thread was busy) is not made up: the next one is the next
// multiple of the interval after now. A scheduled timer keeps its target alive until it is
// invalidated; invalidate() stops it for good.
//
//     myTimer = NSTimer::scheduledTimerWithTimeInterval(0.1, this, &Match::updateTimer, {}, true);

#include "ui/kit/Action.h"

#include <any>
#include <memory>

namespace lexivo {

class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
    // An idle timer: never scheduled, not valid.
    NSTimer() = default;

    template <class T, class Method>
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, T* target, Method selector,
                                                                   const std::any& userInfo, bool repeats) {
        auto strong = target ? std::shared_ptr<void>(target->weak_from_this().lock()) : nullptr;
        return schedule(interval, Action<NSTimer>::bind(target, selector), std::move(strong), userInfo, repeats);
    }
    template <class T, class Method>
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, const std::shared_ptr<T>& target,
                                                                   Method selector, const std::any& userInfo,
                                                                   bool repeats) {
        return schedule(interval, Action<NSTimer>::bind(target, selector), target, userInfo, repeats);
    }
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                                   std::function<void(NSTimer&)> block);

    void invalidate();
    bool isValid() const { return valid_; }
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double fireDate() const { return fireDate_; }
    const std::any& userInfo() const { return userInfo_; }

    // Called by the run loop when the fire date has come.
    void fire();

private:
    static std::shared_ptr<NSTimer> schedule(double interval, Action<NSTimer> action, std::shared_ptr<void> target,
                                             std::any userInfo, bool repeats);

    Action<NSTimer> action_;
    std::shared_ptr<void> target_;  // strong while scheduled
    std::any userInfo_;
    double interval_ = 0;
    double start_ = 0;
    long long ticks_ = 0;  // scheduled fire dates passed so far
    double fireDate_ = 0;
    bool repeats_ = false;
    bool valid_ = false;
};

}  // namespace lexivo
