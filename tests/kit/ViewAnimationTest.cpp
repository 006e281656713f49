// Animations: the model takes the final values at once, the presentation moves through the
// in-between ones, completions run at the end; transitions show the old content until the
// middle of the flip.

#include "KitFixture.h"

#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UIViewAnimation.h"

#include <vector>

namespace lexivo::testing {
namespace {

class ViewAnimationTest : public KitFixture {};

TEST_F(ViewAnimationTest, FrameAndAlphaMoveFromStartToEndThenCompletionRuns) {
    auto view = create<UIView>(CGRectMake(0, 0, 100, 100));
    window->addSubview(view);
    // Each run of the completion adds its flag here, so comparing the whole vector with {true}
    // checks both that it ran exactly once and that it reported a finished animation.
    std::vector<bool> completions;
    UIView::animateWithDuration(
        1.0,
        [&] {
            view->setFrame(CGRectMake(0, 200, 100, 100));
            view->setAlpha(0);
        },
        [&](bool finished) { completions.push_back(finished); });

    EXPECT_EQ(view->frame().y, 200);
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->presentationFrame().y, 0);
    EXPECT_EQ(view->presentationAlpha(), 1);
    EXPECT_TRUE(view->isAnimating());

    loop().advance(0.25);
    const double quarter = view->presentationFrame().y;
    loop().advance(0.25);
    // Two steps of 0.25 s make half of the 1 s duration: y, going from 0 to 200, is shown at 100,
    // and alpha, going from 1 to 0, at 0.5.
    EXPECT_NEAR(view->presentationFrame().y, 100, 1e-6) << "ease-in-out is half way at half time";
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-6);
    // A linear curve would show exactly 50 after a quarter of the time, so a value strictly
    // between 0 and 50 proves that the easing is applied.
    EXPECT_GT(quarter, 0);
    EXPECT_LT(quarter, 50) << "slow at the start";
    EXPECT_TRUE(completions.empty());

    loop().advance(0.5);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(view->presentationFrame(), view->frame());
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ViewAnimationTest, AnimatingViewsTakeNoTouches) {
    auto button = create<UIButton>(CGRectMake(0, 0, 100, 100));
    int presses = 0;
    button->addAction([&presses](UIControl&) { ++presses; }, UIControlEventTouchUpInside);
    window->addSubview(button);
    // The final alpha of 0.5 leaves the button visible, and the second tap shows it can be pressed
    // at that alpha. The first tap is therefore refused because of the running animation, not
    // because of the new value.
    UIView::animateWithDuration(0.3, [&] { button->setAlpha(0.5); });
    window->tap({50, 50});
    EXPECT_EQ(presses, 0);
    loop().advance(0.3);
    window->tap({50, 50});
    EXPECT_EQ(presses, 1);
}

TEST_F(ViewAnimationTest, ALaterAnimationStartsFromWhereTheViewIsShown) {
    auto view = create<UIView>(CGRectMake(0, 0, 10, 10));
    std::vector<bool> first;
    UIView::animateWithDuration(
        1.0, [&] { view->setFrame(CGRectMake(0, 100, 10, 10)); }, [&](bool finished) { first.push_back(finished); });
    loop().advance(0.5);
    UIView::animateWithDuration(1.0, [&] { view->setFrame(CGRectMake(0, 0, 10, 10)); });
    // Read before the clock moves again: 50 is where the first animation had brought the view.
    // Starting from the model instead would give 100, the first animation's target.
    EXPECT_NEAR(view->presentationFrame().y, 50, 1e-6);
    // The first animation would have reached its full second here. It reports false because the
    // second one has taken over the frame it was moving.
    loop().advance(0.5);
    EXPECT_EQ(first, std::vector<bool>{false}) << "its values were taken over";
    // This completes the second animation's own second, 1.5 s after the first one began; its
    // duration counts from its own start.
    loop().advance(0.5);
    EXPECT_EQ(view->presentationFrame().y, 0);
}

TEST_F(ViewAnimationTest, ZeroDurationCompletesOnTheNextCycle) {
    bool done = false;
    auto view = create<UIView>(CGRectZero);
    UIView::animateWithDuration(
        0, [&] { view->setAlpha(0.2); }, [&](bool) { done = true; });
    // Even with no time to wait, the completion does not run inside the call. A caller can finish
    // its own work after animateWithDuration returns and before the loop delivers the completion.
    EXPECT_FALSE(done);
    loop().runDue();
    EXPECT_TRUE(done);
}

// The flash card's flip: each tap swaps the side once, also while a flip is running.
class Card : public UIView {
public:
    bool spanish = false;
    int flips = 0;
    void showOtherSide() {
        // The loop walks a copy of the list, because removeFromSuperview changes the card's own
        // list and would upset an iteration over it.
        for (auto& child : std::vector(subviews()))
            if (child->tag() == 1) child->removeFromSuperview();
        auto label = create<UILabel>(CGRectMake(5, 10, 90, 50));
        // The word is chosen before the flag is toggled: false gives "casa" and then becomes true.
        // After the call, spanish therefore tells which word is on the card; toggling first would
        // reverse that.
        label->setText(spanish ? "house" : "casa");
        // The tag is how the next call finds this label to remove it. Without it the labels would
        // pile up, and the checks for a single subview would fail.
        label->setTag(1);
        spanish = !spanish;
        ++flips;
        addSubview(label);
    }
};

TEST_F(ViewAnimationTest, FlipFromBottomSwapsOncePerTapEvenWhileRunning) {
    auto card = create<Card>(CGRectMake(20, 100, 100, 100));
    card->showOtherSide();  // "casa"... start from one side
    card->showOtherSide();  // "house"
    window->addSubview(card);
    // The button is a sibling lying over the card, not a child of it, so it is not part of the
    // view being flipped and can take the second tap while the flip runs.
    auto flipButton = create<UIButton>(card->frame());
    window->addSubview(flipButton);
    int completions = 0;
    flipButton->addAction(
        [&](UIControl&) {
            UIView::transitionWithView(
                card, 0.3, UIViewAnimationOptionTransitionFlipFromBottom, [&] { card->showOtherSide(); },
                [&](bool) { ++completions; });
        },
        UIControlEventTouchUpInside);
    // The two calls above have already counted, so this is 2, with spanish false and "house" on
    // the card.
    const int before = card->flips;

    window->tap({50, 150});
    EXPECT_EQ(card->flips, before + 1) << "the content changes as the flip starts";
    EXPECT_TRUE(card->spanish);
    auto state = card->activeTransition();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->kind, UIViewTransition::FlipFromBottom);
    EXPECT_EQ(state->progress, 0);
    ASSERT_EQ(state->oldSubviews.size(), 1u);
    EXPECT_EQ(static_cast<UILabel&>(*state->oldSubviews[0]).text(), "house") << "old side shown first";

    loop().advance(0.1);
    // The progress is recorded rather than written as a number, so the comparison after the second
    // tap does not depend on the curve the flip follows.
    const double shown = card->activeTransition()->progress;
    window->tap({50, 150});  // tapped again mid-flip, while "house" is still turning away
    EXPECT_EQ(card->flips, before + 2);
    EXPECT_FALSE(card->spanish);
    state = card->activeTransition();
    ASSERT_TRUE(state);
    EXPECT_DOUBLE_EQ(state->progress, shown) << "the new flip turns on from where the card is";
    ASSERT_EQ(state->oldSubviews.size(), 1u);
    EXPECT_EQ(static_cast<UILabel&>(*state->oldSubviews[0]).text(), "house") << "the side on screen stays";

    loop().advance(0.16);
    state = card->activeTransition();
    ASSERT_TRUE(state);
    EXPECT_GT(state->progress, 0.5);
    EXPECT_TRUE(state->oldSubviews.empty()) << "past the middle the new side shows";

    // 0.16 and 0.14 add up to the 0.3 s of the second flip, counted from the second tap. The first
    // flip's completion has run as well, although it was taken over, which makes two.
    loop().advance(0.14);
    EXPECT_FALSE(card->activeTransition());
    EXPECT_EQ(completions, 2);
    ASSERT_EQ(card->subviews().size(), 1u);
    // Two swaps bring the card back to the word it began with, and only the newest label is left.
    EXPECT_EQ(static_cast<UILabel&>(*card->subviews()[0]).text(), "house");
}

// A tap after the middle of a flip: the side coming up becomes the old side of the new flip,
// which starts that far short of flat and turns on, with no jump in angle or content.
TEST_F(ViewAnimationTest, FlipTakenOverAfterItsMiddleTurnsOnFromTheSideComingUp) {
    auto card = create<Card>(CGRectMake(20, 100, 100, 100));
    card->showOtherSide();  // "casa"
    card->showOtherSide();  // "house"
    window->addSubview(card);
    auto flip = [&] {
        UIView::transitionWithView(card, 0.3, UIViewAnimationOptionTransitionFlipFromBottom,
                                   [&] { card->showOtherSide(); });
    };
    flip();
    loop().advance(0.2);
    // The progress in `before` is compared after the second flip has begun, so it has to keep the
    // value read here.
    auto before = card->activeTransition();
    // The rest of the test only means something past the middle: 0.2 of 0.3 s has passed and
    // "casa", the new side, is showing.
    ASSERT_TRUE(before && !before->showsOldSide);
    flip();
    auto after = card->activeTransition();
    ASSERT_TRUE(after);
    // A flip taken over in its second half starts below zero: a progress of 0.75, for example,
    // would go on as -0.25. Code that reads progress must accept negative values and not take 0 as
    // the lowest.
    EXPECT_DOUBLE_EQ(after->progress, before->progress - 1) << "the same angle, a half turn earlier";
    EXPECT_TRUE(after->showsOldSide);
    ASSERT_EQ(after->oldSubviews.size(), 1u);
    EXPECT_EQ(static_cast<UILabel&>(*after->oldSubviews[0]).text(), "casa") << "still on screen";
    EXPECT_EQ(static_cast<UILabel&>(*card->subviews()[0]).text(), "house") << "the model swapped once more";

    loop().advance(0.3);
    EXPECT_FALSE(card->activeTransition()) << "one flip's time after the last tap";
}

TEST(EaseInOutTest, IsSymmetricAndMonotonic) {
    // The ends are compared exactly, while the points between them get a tolerance.
    EXPECT_EQ(easeInOut(0), 0);
    EXPECT_EQ(easeInOut(1), 1);
    double previous = 0;
    for (int i = 1; i <= 100; ++i) {
        const double t = i / 100.0;
        EXPECT_GE(easeInOut(t), previous);
        // At t = 0.5 both terms are the same value, so the symmetry forces it to be 0.5. The
        // half-way checks in the animation tests above rest on this.
        EXPECT_NEAR(easeInOut(t) + easeInOut(1 - t), 1, 1e-9);
        previous = easeInOut(t);
    }
}

}  // namespace
}  // namespace lexivo::testing
