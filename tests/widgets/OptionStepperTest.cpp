// The option stepper steps through its options, stops at either end, and tells its owner of
// each step a tap makes (not of a value set from outside).

#include <gtest/gtest.h>

#include "tests/kit/KitFixture.h"
#include "ui/widgets/OptionStepper.h"

namespace lexivo::testing {
namespace {

class OptionStepperTest : public KitFixture {};

TEST_F(OptionStepperTest, StepsThroughItsOptionsAndStopsAtTheEnds) {
    auto stepper = create<OptionStepper>(CGRectMake(10, 10, 200, 36));
    window->addSubview(stepper);
    stepper->setOptions({"All words", "Starred words", "Letter A"});
    std::vector<std::size_t> told;
    stepper->setChangeAction([&](std::size_t i) { told.push_back(i); });
    stepper->setChosen(1);
    EXPECT_EQ(stepper->nameLabel()->text(), "Starred words");
    const auto tap = [&](const std::shared_ptr<UIButton>& button) {
        window->tap(CGPointMake(stepper->frame().x + button->center().x, stepper->frame().y + button->center().y));
    };
    tap(stepper->onButton());
    tap(stepper->onButton());  // at the end: nothing
    EXPECT_EQ(stepper->nameLabel()->text(), "Letter A");
    tap(stepper->backButton());
    tap(stepper->backButton());
    tap(stepper->backButton());  // at the start: nothing
    EXPECT_EQ(stepper->chosen(), 0u);
    EXPECT_EQ(told, (std::vector<std::size_t>{2, 1, 0}));
    stepper->setChosen(7);  // no such option: unchanged
    EXPECT_EQ(stepper->nameLabel()->text(), "All words");
}

}  // namespace
}  // namespace lexivo::testing
