// The run loop under a manual clock: timers (with late ticks dropped), posted and delayed
// tasks, deadlines, and the random source.

#include "KitFixture.h"

#include "ui/kit/NSTimer.h"
#include "ui/kit/NeedsDisplay.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/ScriptedRandom.h"
#include "ui/kit/SeededRandom.h"

#include <thread>
#include <vector>

namespace lexivo::testing {
namespace {

// Checks which callbacks the main run loop makes, and when, while the tests move time by hand.
// Ticker is a timer target that notes the loop's time at each call, so a test can check both the
// number of ticks and their instants. Time moves in two ways: advance() takes the loop through the
// due times on the way, while clock->advanceBy() moves the clock alone and leaves overdue work for
// runDue(). Task order, redraw requests and random draws are covered as well.
class Ticker : public UIView {
public:
    std::vector<double> ticks;
    void updateTimer() { ticks.push_back(RunLoop::main().now()); }
};

class RunLoopTest : public KitFixture {};

TEST_F(RunLoopTest, RepeatingTimerTicksOncePerInterval) {
    auto ticker = create<Ticker>(CGRectZero);
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.1, ticker.get(), &Ticker::updateTimer, {}, true);
    loop().advance(0.05);
    EXPECT_TRUE(ticker->ticks.empty()) << "the first tick comes one interval after scheduling";
    loop().advance(0.05);
    EXPECT_EQ(ticker->ticks.size(), 1u);
    for (int i = 0; i < 9; ++i) loop().advance(0.1);
    EXPECT_EQ(ticker->ticks.size(), 10u);
    // A single jump to the end would leave one late tick; the ten expected here need a stop at
    // 1.1, 1.2 and so on up to 2.0.
    loop().advance(1.0);  // stops at every tick on the way
    EXPECT_EQ(ticker->ticks.size(), 20u);
    EXPECT_NEAR(ticker->ticks.back(), 2.0, 1e-9);
}

TEST_F(RunLoopTest, LateTickIsNotMadeUp) {
    auto ticker = create<Ticker>(CGRectZero);
    // The returned handle is dropped, yet the ticks still come: a scheduled timer does not depend
    // on its caller holding it.
    NSTimer::scheduledTimerWithTimeInterval(0.1, ticker.get(), &Ticker::updateTimer, {}, true);
    clock->advanceBy(0.35);  // the main thread was busy for 0.35 s
    loop().runDue();
    EXPECT_EQ(ticker->ticks.size(), 1u) << "three due ticks give one";
    // Brings the clock to 0.39. Were the next tick counted from the late one at 0.35, it would
    // come at 0.45 and the checks below would fail.
    loop().advance(0.04);
    EXPECT_EQ(ticker->ticks.size(), 1u);
    loop().advance(0.01);  // the next tick stays on the 0.1 grid: 0.4
    EXPECT_EQ(ticker->ticks.size(), 2u);
    EXPECT_NEAR(ticker->ticks.back(), 0.4, 1e-9);
}

TEST_F(RunLoopTest, InvalidateStopsForGoodAndReleasesTheTarget) {
    auto ticker = create<Ticker>(CGRectZero);
    std::weak_ptr<Ticker> weak = ticker;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.1, ticker.get(), &Ticker::updateTimer, {}, true);
    ticker.reset();
    EXPECT_FALSE(weak.expired()) << "a running timer keeps its target alive";
    loop().advance(0.3);
    EXPECT_EQ(weak.lock()->ticks.size(), 3u);
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(weak.expired());
    loop().advance(1);
    EXPECT_EQ(loop().timerCount(), 0u);
}

TEST_F(RunLoopTest, TimerInvalidatedFromItsOwnTickStops) {
    int ticks = 0;
    // The block invalidates the very timer that is calling it, so the loop has to cope with losing
    // a timer in mid-tick.
    NSTimer::scheduledTimerWithTimeInterval(0.1, true, [&ticks](NSTimer& timer) {
        if (++ticks == 3) timer.invalidate();
    });
    loop().advance(1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RunLoopTest, OneShotTimerFiresOnce) {
    int ticks = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.2, false, [&ticks](NSTimer&) { ++ticks; });
    loop().advance(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, IdleTimerIsNotScheduled) {
    NSTimer idle;
    EXPECT_FALSE(idle.isValid());
    idle.invalidate();  // harmless
    EXPECT_EQ(loop().timerCount(), 0u);
}

TEST_F(RunLoopTest, PostedTasksRunOnTheMainLoopInOrder) {
    std::vector<int> order;
    int wakes = 0;
    loop().setWakeHandler([&wakes] { ++wakes; });
    std::thread worker([&order] { RunLoop::main().post([&order] { order.push_back(1); }); });
    // Joining here fixes the order: task 1 is in the queue before task 2 is posted.
    worker.join();
    loop().post([&order] {
        order.push_back(2);
        RunLoop::main().post([&order] { order.push_back(4); });  // waits for the next cycle
    });
    loop().postAfter(0.5, [&order] { order.push_back(5); });
    // Queued after the 0.5 s task but due before it: delayed tasks run by due time, not by order
    // of calls.
    loop().postAfter(0, [&order] { order.push_back(3); });
    EXPECT_EQ(wakes, 2);
    ASSERT_TRUE(loop().nextDeadline().has_value());
    EXPECT_EQ(*loop().nextDeadline(), 0);
    // Task 4 is posted while this cycle runs and is left for the next one, so a task that posts
    // another cannot stretch a cycle without end.
    loop().runDue();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    loop().runDue();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NEAR(*loop().nextDeadline(), 0.5, 1e-12);
    loop().advance(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(loop().nextDeadline().has_value()) << "nothing to do: sleep until input";
}

TEST_F(RunLoopTest, AdvanceNeedsAManualClock) {
    loop().reset();
    EXPECT_THROW(loop().advance(1), std::logic_error);
}

TEST_F(RunLoopTest, NeedsDisplayIsSetByModelChanges) {
    auto view = create<UIView>(CGRectMake(0, 0, 10, 10));
    NeedsDisplay::testAndClear();
    EXPECT_FALSE(NeedsDisplay::isSet());
    view->setBackgroundColor(UIColor::whiteColor());
    EXPECT_TRUE(NeedsDisplay::testAndClear());
    view->layer().setCornerRadius(3);
    EXPECT_TRUE(NeedsDisplay::testAndClear());
    view->setTag(4);  // invisible
    EXPECT_FALSE(NeedsDisplay::isSet());
}

TEST(RandomSourceTest, ScriptedAndSeededSourcesReplaceTheSystemOne) {
    {
        ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{7, 4294967295u}));
        EXPECT_EQ(randomUInt32(), 7u);
        EXPECT_EQ(randomUInt32(), 4294967295u);
        EXPECT_EQ(randomUInt32(), 7u) << "the script starts over";
    }
    {
        ScopedRandomSource a(std::make_shared<SeededRandom>(42));
        const std::uint32_t first = randomUInt32();
        setRandomSource(std::make_shared<SeededRandom>(42));
        EXPECT_EQ(randomUInt32(), first);
    }
    // The system source is back: it gives varied numbers.
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(randomUInt32());
    // std::unique drops only adjacent duplicates, hence the sort; the distance to the end it
    // returns is the number of distinct draws.
    std::sort(draws.begin(), draws.end());
    EXPECT_GT(std::unique(draws.begin(), draws.end()) - draws.begin(), 1);
}

}  // namespace
}  // namespace lexivo::testing
