// View controllers: the view loads once, at the window's size; presenting covers the window
// and dismissing takes the presented view away again.

#include "KitFixture.h"

namespace lexivo::testing {
namespace {

class CountingController : public UIViewController {
public:
    int loads = 0;
    CGRect frameAtLoad{};
    // The frame is noted during the load itself, so a view loaded at another size and resized
    // later would still be caught. Calling view() in here must return the view being loaded and
    // not start a second load.
    void viewDidLoad() override {
        ++loads;
        frameAtLoad = view()->frame();
    }
};

class ViewControllerTest : public KitFixture {};

TEST_F(ViewControllerTest, ViewLoadsOnceWithTheWindowsBounds) {
    auto controller = create<CountingController>();
    EXPECT_FALSE(controller->isViewLoaded());
    window->setRootViewController(controller);
    EXPECT_EQ(controller->loads, 1);
    EXPECT_EQ(controller->frameAtLoad, CGRectMake(0, 0, 375, 667));
    // Asking for the view again must hand back the loaded one; the counter would show a second
    // load.
    controller->view();
    EXPECT_EQ(controller->loads, 1);
    EXPECT_EQ(controller->view()->superview(), window.get());
    EXPECT_EQ(controller->view()->backgroundColor(), UIColor::whiteColor());
}

TEST_F(ViewControllerTest, PresentingCoversTheWindowAndDismissingRemovesIt) {
    auto root = create<CountingController>();
    window->setRootViewController(root);
    auto ad = create<CountingController>();
    bool presented = false;
    root->presentViewController(ad, true, [&presented] { presented = true; });
    EXPECT_EQ(root->presentedViewController(), ad);
    EXPECT_EQ(ad->presentingViewController(), root.get());
    // The presented view goes into the window itself, beside the root's view and not inside it.
    EXPECT_EQ(ad->view()->superview(), window.get());
    EXPECT_EQ(window->subviews().back(), ad->view()) << "on top of everything";
    EXPECT_EQ(ad->view()->frame(), window->bounds());
    // The model frame already fills the window while the view is still shown near y = 667, the
    // window's height.
    EXPECT_GT(ad->view()->presentationFrame().y, 600) << "slides up from the bottom";
    loop().advance(0.3);
    EXPECT_TRUE(presented);

    bool dismissed = false;
    ad->dismissViewControllerAnimated(true, [&dismissed] { dismissed = true; });
    // The link between the controllers is cleared at once, but the view stays in the window until
    // the slide ends. An empty presentedViewController therefore does not mean that the view is
    // gone.
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(ad->view()->superview(), window.get()) << "still sliding away";
    loop().advance(0.3);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(ad->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, PresentingFromAControllerOutsideAWindowOnlyCompletes) {
    auto lone = create<CountingController>();
    bool completed = false;
    // With no window to cover, the completion runs before presentViewController returns, with no
    // step of the loop, and no link to the other controller is kept.
    lone->presentViewController(create<CountingController>(), false, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_FALSE(lone->presentedViewController());
}

}  // namespace
}  // namespace lexivo::testing
