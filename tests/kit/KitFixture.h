#pragma once
// A fresh toolkit for each test: a manual clock at 0, an empty run loop, default metrics, no
// first responder, and a 375 x 667 window to put views in.

#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIWindow.h"
#include "ui/widgets/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace lexivo::testing {

// Frames built from fractions (width x 0.55) may be off in the last bit.
inline ::testing::AssertionResult RectNear(const CGRect& actual, const CGRect& expected) {
    const double d = std::abs(actual.x - expected.x) + std::abs(actual.y - expected.y) +
                     std::abs(actual.width - expected.width) + std::abs(actual.height - expected.height);
    if (d < 1e-9) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") is not (" << expected.x << ", " << expected.y << ", "
                                         << expected.width << ", " << expected.height << ")";
}

// Whether `inner` lies wholly within `outer`.
inline bool RectContains(const CGRect& outer, const CGRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

class KitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        clock = std::make_shared<ManualClock>();
        RunLoop::main().setClock(clock);
        resetScreenMetrics();
        window = create<UIWindow>(CGRectMake(0, 0, 375, 667));
    }
    void TearDown() override {
        window->endEditing(true);
        window.reset();
        RunLoop::main().reset();
        resetScreenMetrics();
    }
    RunLoop& loop() { return RunLoop::main(); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
};

}  // namespace lexivo::testing
