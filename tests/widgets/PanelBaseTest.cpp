// The panel base (its Done button, the slide-down close) and the styled controls.

#include "tests/kit/KitFixture.h"

#include "ui/widgets/BaseC.h"
#include "ui/widgets/ButtonR.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/LabelC.h"
#include "ui/widgets/MenuButton.h"
#include "ui/widgets/MyTableViewCell.h"
#include "ui/widgets/abcButton.h"
#include "ui/widgets/keyBButton.h"

namespace lexivo::testing {
namespace {

class PanelBaseTest : public KitFixture {};

// One panel with the Done frame it must produce. The panel's size is cut to whole points first;
// then the width loses 30 and the top edge is the height less 60 and less the extra. For 414.9 by
// 896 with an extra of 10 that gives 414 - 30 = 384 and 896 - 60 - 10 = 826.
struct DoneFrameCase {
    CGRect panel;
    int tallScreenExtra;
    CGRect expected;
};

TEST_F(PanelBaseTest, DoneButtonSitsAlongTheBottomEdgeWithTruncatedSize) {
    const DoneFrameCase cases[] = {
        {{0, 0, 375, 667}, 0, {15, 607, 345, 50}},
        {{0, 0, 375, 812}, 10, {15, 742, 345, 50}},
        {{0, 0, 375, 667.5}, 0, {15, 607, 345, 50}},  // cut to 667 before subtracting
        {{0, 0, 414.9, 896}, 10, {15, 826, 384, 50}},
    };
    for (const auto& c : cases) {
        // Set before the panel is created, since the button's frame is read straight afterwards
        // with no further layout.
        tallScreenExtra = c.tallScreenExtra;
        auto panel = create<BaseC>(c.panel);
        ASSERT_TRUE(panel->doneb);
        EXPECT_EQ(panel->doneb->frame(), c.expected) << c.panel.width << "x" << c.panel.height;
    }
}

TEST_F(PanelBaseTest, DoneButtonIsStyledAndIsThePanelsFirstSubview) {
    auto panel = create<BaseC>(CGRectMake(0, 0, 375, 667));
    auto& done = *panel->doneb;
    // Stops the test here if there are no subviews, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(panel->subviews().empty());
    EXPECT_EQ(panel->subviews().front().get(), &done);
    EXPECT_EQ(done.tag(), 33);
    EXPECT_EQ(done.currentTitle(), "Done");
    EXPECT_EQ(done.currentTitleColor(), UIColor::blackColor());
    // Half the button's height of 50, which makes its ends full half circles.
    EXPECT_EQ(done.layer().cornerRadius(), 25);
    EXPECT_EQ(done.layer().borderWidth(), 1);
    EXPECT_EQ(done.layer().borderColor(), ColorS::tone8());
    EXPECT_TRUE(done.clipsToBounds());
    EXPECT_FALSE(done.backgroundColor().has_value());
    EXPECT_EQ(done.titleLabel()->font(), UIFont::fontWithName("Avenir-Medium", 16));
}

// Follows one close from the tap to the panel's release, moving the loop's clock by hand.
// Ownership matters as much as position: the test drops its own strong pointers so that it can see
// who keeps the panel alive.
TEST_F(PanelBaseTest, CloseSlidesDownByItsHeightAndLeavesItsParentAfterThreeTenths) {
    auto parent = create<UIView>(CGRectMake(0, 0, 375, 667));
    window->addSubview(parent);
    // A weak pointer watches the panel without prolonging its life.
    std::weak_ptr<BaseC> weakPanel;
    {
        auto panel = create<BaseC>(CGRectMake(0, 20, 375, 667));
        parent->addSubview(panel);
        weakPanel = panel;
    }
    auto panel = weakPanel.lock();
    ASSERT_TRUE(panel);
    // The panel starts at y 20 and its button covers 607 to 657 inside it, so a tap at 630 within
    // the panel hits the button.
    window->tap(CGPointMake(100, 20 + 630));  // on doneb
    // From here the test holds no strong pointer, so the panel has to survive the start of its
    // slide without help.
    panel.reset();

    auto live = weakPanel.lock();
    ASSERT_TRUE(live);
    // The end position is the start plus the panel's own height: 20 + 667 = 687.
    EXPECT_EQ(live->frame(), CGRectMake(0, 687, 375, 667)) << "the model holds the end frame at once";
    loop().advance(0.15);
    // The presentation frame is what shows on screen during the slide, while frame() already gives
    // the end. Only the bounds are checked, so the test does not depend on the easing curve.
    const CGRect halfway = live->presentationFrame();
    EXPECT_GT(halfway.y, 20);
    EXPECT_LT(halfway.y, 687);
    // Brings the clock to 0.29 s; the next step of 0.01 reaches 0.3 and must detach the panel.
    loop().advance(0.14);
    EXPECT_EQ(live->superview(), parent.get()) << "still in the tree just before 0.3 s";
    loop().advance(0.01);
    EXPECT_EQ(live->superview(), nullptr);
    EXPECT_EQ(live->frame().y, 687);
    EXPECT_TRUE(parent->subviews().empty());
    // Gives up the last strong pointer of the test, so a panel still alive after this would be
    // held by something left over from the close.
    live.reset();
    EXPECT_TRUE(weakPanel.expired()) << "a closed panel is released";
}

TEST_F(PanelBaseTest, ControlsCarryTheirFixedStyles) {
    const CGRect f{1, 2, 60, 60};
    auto abc = create<abcButton>(f);
    auto key = create<keyBButton>(f);
    auto menu = create<MenuButton>(f);
    auto plain = create<ButtonR>(f);
    auto label = create<LabelC>(f);

    // The two classes are cast to their common base because a braced list in a range-for needs one
    // element type.
    for (UIButton* b : {static_cast<UIButton*>(abc.get()), static_cast<UIButton*>(key.get())}) {
        EXPECT_EQ(b->frame(), f);
        EXPECT_EQ(b->layer().cornerRadius(), 12);
        EXPECT_TRUE(b->clipsToBounds());
        EXPECT_EQ(b->titleColorForState(UIControlStateNormal), UIColor::blackColor());
        EXPECT_EQ(b->titleLabel()->font(), UIFont::fontWithName("Avenir-Medium", 18));
        EXPECT_EQ(b->backgroundColor(), ColorS::tone1());
    }
    EXPECT_EQ(menu->layer().cornerRadius(), 15);
    EXPECT_EQ(menu->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    EXPECT_EQ(menu->backgroundColor(), ColorS::tone8());
    EXPECT_EQ(menu->titleLabel()->font(), UIFont::fontWithName("Avenir-Medium", 18));

    EXPECT_EQ(plain->layer().cornerRadius(), 12);
    EXPECT_TRUE(plain->clipsToBounds());
    // No colour at all is expected here, which is different from a clear or white one.
    EXPECT_FALSE(plain->backgroundColor().has_value());

    EXPECT_EQ(label->textColor(), UIColor::whiteColor());
    EXPECT_EQ(label->textAlignment(), NSTextAlignment::Center);
    EXPECT_FALSE(label->clipsToBounds());
}

// The column edge lies at 0.55 of the main view's width: 320 gives 176 and 375 gives 206.25. The
// English label starts 8 points in and ends at that edge, hence 168 and 198.25; the other label
// starts there and is as wide as the edge is far in.
TEST_F(PanelBaseTest, CellLabelsFollowTheMainViewWidth) {
    struct Case {
        double width;
        CGRect english, spanish;
        bool smallFont;
    };
    const Case cases[] = {
        {320, {8, 0, 168, 50}, {176, 0, 176, 50}, true},
        {375, {8, 0, 198.25, 50}, {206.25, 0, 206.25, 50}, false},
    };
    for (const auto& c : cases) {
        // Has to come before the cell is created, as its frames and fonts are checked without any
        // later layout.
        mainViewWidth = c.width;
        auto cell = create<MyTableViewCell>(UITableViewCellStyle::Default, "MyCell");
        EXPECT_TRUE(RectNear(cell->EnglishName->frame(), c.english)) << c.width;
        // DeutschName is the label that takes the Spanish column.
        EXPECT_TRUE(RectNear(cell->DeutschName->frame(), c.spanish)) << c.width;
        const UIFont expected = c.smallFont ? UIFont::fontWithName("Avenir-Medium", 12.5) : UIFont::systemFont();
        EXPECT_EQ(cell->EnglishName->font(), expected);
        EXPECT_EQ(cell->DeutschName->font(), expected);
        const auto& content = cell->contentView()->subviews();
        // Guards the two index accesses below, which also fix the order of the labels.
        ASSERT_EQ(content.size(), 2u);
        EXPECT_EQ(content[0], cell->EnglishName);
        EXPECT_EQ(content[1], cell->DeutschName);
        EXPECT_EQ(cell->reuseIdentifier(), "MyCell");
    }
}

}  // namespace
}  // namespace lexivo::testing
