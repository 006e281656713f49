/*
 * Holds posted tasks, delayed tasks, timers, frame callbacks and observers in separate lists,
 * which runDue() works through in a fixed order against clock_. Posted tasks have a mutex because
 * they may come from another thread; the delayed, timer, frame and observer lists have none and
 * belong to the main thread. nextDeadline() reads the lists of pending work to say when to run
 * again, and advanceUntil() alternates the two on a ManualClock, jumping from deadline to
 * deadline.
 */
#include "ui/kit/RunLoop.h"

#include "ui/kit/ManualClock.h"
#include "ui/kit/NSTimer.h"
#include "ui/kit/NeedsDisplay.h"
#include "ui/kit/SystemClock.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace lexivo {

RunLoop::RunLoop() : clock_(std::make_shared<SystemClock>()) {}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    if (clock) clock_ = std::move(clock);
}

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(task));
    }
    // The task is queued and postedMutex_ released before the handler runs, so a woken loop finds
    // the task. The handler runs with wakeMutex_ held, so it must not call post() or
    // setWakeHandler() itself: the mutex is not recursive.
    std::lock_guard wakeLock(wakeMutex_);
    if (wake_) wake_();
}

void RunLoop::postAfter(double delay, Task task) {
    // A negative delay counts as zero. The growing order number breaks ties between equal
    // deadlines and tells runDue() which tasks were added during its own cycle.
    delayed_.push_back({now() + std::max(0.0, delay), delayedOrder_++, std::move(task)});
}

void RunLoop::setWakeHandler(std::function<void()> wake) {
    std::lock_guard lock(wakeMutex_);
    wake_ = std::move(wake);
}

void RunLoop::addFrameCallback(FrameCallback callback) {
    frameCallbacks_.push_back(std::move(callback));
    NeedsDisplay::set();
}

void RunLoop::addEndOfCycleObserver(std::function<bool()> observer) { observers_.push_back(std::move(observer)); }

void RunLoop::addTimer(std::shared_ptr<NSTimer> timer) {
    if (timer && std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(std::move(timer));
}

void RunLoop::removeTimer(const NSTimer* timer) {
    std::erase_if(timers_, [timer](const auto& t) { return t.get() == timer; });
}

std::size_t RunLoop::runDue() {
    std::size_t ran = 0;

    // Tasks posted so far; tasks they post wait for the next cycle.
    std::vector<Task> tasks;
    {
        std::lock_guard lock(postedMutex_);
        tasks.swap(posted_);
    }
    for (auto& task : tasks) {
        task();
        ++ran;
    }

    // Timers and delayed tasks, earliest first, each deadline judged at the current time.
    // Delayed tasks posted during this cycle wait for the next one, even with no delay.
    const std::size_t delayedLimit = delayedOrder_;
    for (;;) {
        const double t = now() + epsilon;
        // A shared_ptr rather than a plain pointer, so the timer outlives its removal from timers_
        // while fire() runs.
        std::shared_ptr<NSTimer> timer;
        for (const auto& candidate : timers_)
            if (candidate->isValid() && candidate->fireDate() <= t &&
                (!timer || candidate->fireDate() < timer->fireDate()))
                timer = candidate;
        auto delayed = delayed_.end();
        for (auto d = delayed_.begin(); d != delayed_.end(); ++d)
            if (d->order < delayedLimit && (delayed == delayed_.end() || d->when < delayed->when ||
                                            (d->when == delayed->when && d->order < delayed->order)))
                delayed = d;
        const bool delayedDue = delayed != delayed_.end() && delayed->when <= t;
        if (!timer && !delayedDue) break;
        // On a tie the delayed task goes first: with both due at 0.2, it runs in this round and
        // the timer fires in the next.
        if (delayedDue && (!timer || delayed->when <= timer->fireDate())) {
            // Moved out and erased before it runs, because the task may call postAfter(), which
            // can reallocate delayed_ and invalidate the iterator.
            Task task = std::move(delayed->task);
            delayed_.erase(delayed);
            task();
        } else {
            timer->fire();  // reschedules itself past now, or invalidates itself
        }
        ++ran;
    }
    std::erase_if(timers_, [](const auto& t) { return !t->isValid(); });

    // Animation frames.
    if (!frameCallbacks_.empty()) {
        std::vector<FrameCallback> callbacks;
        // Emptying the list first lets a callback register another while this loop runs; the new
        // one waits for the next runDue().
        callbacks.swap(frameCallbacks_);
        const double t = now();
        for (auto& callback : callbacks) {
            ++ran;
            if (callback(t)) frameCallbacks_.push_back(std::move(callback));
        }
        // Set even when every callback has just returned false, so that the last step of an
        // animation is still drawn.
        NeedsDisplay::set();
    }

    std::vector<std::function<bool()>> observers;
    observers.swap(observers_);
    for (auto& observer : observers)
        if (observer()) observers_.push_back(std::move(observer));
    // Observers added while they ran are kept too (they were appended to the emptied list).
    return ran;
}

std::optional<double> RunLoop::nextDeadline() const {
    {
        std::lock_guard lock(postedMutex_);
        if (!posted_.empty()) return now();
    }
    std::optional<double> next;
    auto consider = [&next](double when) {
        if (!next || when < *next) next = when;
    };
    for (const auto& timer : timers_)
        if (timer->isValid()) consider(timer->fireDate());
    for (const auto& d : delayed_) consider(d.when);
    if (!frameCallbacks_.empty()) consider(now() + frameInterval);
    return next;
}

void RunLoop::advance(double seconds) {
    advanceUntil(seconds, [] { return false; });
}

bool RunLoop::advanceUntil(double maxSeconds, const std::function<bool()>& done) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (!manual) throw std::logic_error("RunLoop::advance needs a ManualClock");
    const double end = manual->now() + std::max(0.0, maxSeconds);
    runDue();
    if (done()) return true;
    for (;;) {
        auto next = nextDeadline();
        if (!next || *next > end + epsilon) break;
        // An overdue deadline runs at the present time; the clock is not turned back to it.
        manual->set(std::max(*next, manual->now()));
        runDue();
        if (done()) return true;
    }
    manual->set(end);
    // This last pass calls frame callbacks once more, even when the clock already stood at the
    // end. One that keeps returning true through advance(1.0 / 60) from 0 runs three times: at 0,
    // at 1/60, and here at 1/60 again.
    runDue();
    return done();
}

void RunLoop::reset() {
    {
        std::lock_guard lock(postedMutex_);
        posted_.clear();
        wake_ = nullptr;
    }
    // Invalidate outside the list: invalidate() removes the timer from it.
    auto timers = timers_;
    for (auto& timer : timers) timer->invalidate();
    timers_.clear();
    delayed_.clear();
    frameCallbacks_.clear();
    observers_.clear();
    clock_ = std::make_shared<SystemClock>();
}

}  // namespace lexivo
