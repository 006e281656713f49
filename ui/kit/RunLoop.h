#pragma once
// The main thread's one loop. Everything the program reacts to arrives here: input (handed
// in by the shell), timer ticks, animation frames and completions, and tasks posted from
// anywhere (such as an ad load that completes later).
//
// The shell's loop is: deliver input, runDue(), draw if NeedsDisplay was set, then sleep until
// nextDeadline() or until the wake handler is called.

#include "ui/kit/Clock.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace lexivo {

class NSTimer;

class RunLoop {
public:
    using Task = std::function<void()>;
    // Called once per animation frame while it returns true.
    using FrameCallback = std::function<bool(double now)>;

    // The frame interval the loop asks for while something animates.
    static constexpr double frameInterval = 1.0 / 60;
    // Deadlines within this of "now" are due (keeps 0.1 + 0.2 from missing 0.3).
    static constexpr double epsilon = 1e-9;

    static RunLoop& main();

    // The system clock until replaced. Replacing it keeps pending work, measured on the new clock.
    void setClock(std::shared_ptr<Clock> clock);
    Clock& clock() const { return *clock_; }
    double now() const { return clock_->now(); }

    // Thread-safe. The task runs on the main thread at the next runDue().
    void post(Task task);
    // Runs the task on the main thread once the clock reaches now + delay.
    void postAfter(double delay, Task task);
    // Called from the posting thread whenever post() adds work, so the shell can wake up.
    // Replacing the handler waits for a call of the old one that is under way on another
    // thread, so once this returns the old handler is never called again.
    void setWakeHandler(std::function<void()> wake);

    // Animation frames: the callback runs at every runDue() until it returns false, and
    // while any is registered the loop asks to be woken every frame interval.
    void addFrameCallback(FrameCallback callback);
    // Runs at the end of every runDue() (the window lays out its views here).
    void addEndOfCycleObserver(std::function<bool()> observer);

    // Runs everything due at the clock's now: posted tasks, due timers, delayed tasks, frame
    // callbacks, then the end-of-cycle observers. Returns how many tasks, ticks and
    // frame callbacks ran.
    std::size_t runDue();

    // When the loop next has something to do: now if tasks are waiting, else the earliest
    // timer or delayed task, or the next animation frame. Nothing when it can sleep until input.
    std::optional<double> nextDeadline() const;

    // Manual clocks only: moves the clock forward by `seconds`, stopping at every deadline on
    // the way and running what is due there, as a real loop would.
    void advance(double seconds);
    // Manual clocks only: as advance() but stops as soon as `done` holds.
    bool advanceUntil(double maxSeconds, const std::function<bool()>& done);

    // Drops all work and restores the system clock. For tests.
    void reset();

    // Timers schedule themselves through these (see NSTimer).
    void addTimer(std::shared_ptr<NSTimer> timer);
    void removeTimer(const NSTimer* timer);
    std::size_t timerCount() const { return timers_.size(); }

private:
    RunLoop();
    struct Delayed {
        double when;
        std::size_t order;
        Task task;
    };

    std::shared_ptr<Clock> clock_;
    mutable std::mutex postedMutex_;
    std::vector<Task> posted_;
    std::mutex wakeMutex_;  // held while the wake handler runs and while it is replaced
    std::function<void()> wake_;
    std::vector<Delayed> delayed_;
    std::size_t delayedOrder_ = 0;
    std::vector<std::shared_ptr<NSTimer>> timers_;
    std::vector<FrameCallback> frameCallbacks_;
    std::vector<std::function<bool()>> observers_;
};

}  // namespace lexivo
