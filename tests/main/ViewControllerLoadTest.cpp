// The main screen after its view has loaded: layout at several screen sizes, the views and
// their order, the word lists, the first-launch preference and the advertising set-up.
#include <algorithm>

#include "MainScreenFixture.h"
#include "ui/kit/UIImageView.h"
#include "ui/kit/UITapGestureRecognizer.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ButtonR.h"
#include "ui/widgets/ColorS.h"

namespace lexivo::testing {
namespace {

// Loads the main screen through the fixture and checks what loading leaves behind: frames, view
// order and looks, word lists, the launch preference and the requested ads. A table of screen
// sizes with expected frames drives the layout test, one load per row. Several results live in
// globals shared by all loads, such as the screen metrics, the word table and the word lists, so
// tests reset them or check that a second load replaces them. The full-screen ad arrives through
// the main run loop, so its tests must settle before they look for it.
struct LayoutCase {
    double width, height;
    // Expected values.
    const char* heightLine;
    // Top left, top right, bottom left, bottom right: the order of the button indexes.
    CGRect menu[4];
    // The table spans the full width from y 50 and is 115 points shorter than the screen: 667
    // gives 552 and 896.5 gives 781.5, so its fraction is kept.
    CGRect searchField, result1, result2, table;
    // The first is 10 in the rows higher than 700 and otherwise 0. The second is -20 in the rows
    // with heights 812 and 896 and otherwise 0, even at 896.5.
    int tallScreenExtra, notchOffset;
    bool tablet;
};

// Menu and search frames hang on the truncated halves W2 and H2. For 375 x 667 these are 187 and
// 333: the menu starts at 187 - 130 = 57 and 333 - 130 = 203, the second column at 187 + 10 = 197,
// the field at y 333 + 140 = 473 and the result labels at y 333 + 195 = 528.
const LayoutCase kLayouts[] = {
    {375,
     667,
     "height: 667.0",
     {{57, 203, 120, 120}, {197, 203, 120, 120}, {57, 343, 120, 120}, {197, 343, 120, 120}},
     {57, 473, 260, 50},
     {47, 528, 140, 50},
     {177, 528, 140, 50},
     {0, 50, 375, 552},
     0,
     0,
     false},
    {375,
     812,
     "height: 812.0",
     {{57, 276, 120, 120}, {197, 276, 120, 120}, {57, 416, 120, 120}, {197, 416, 120, 120}},
     {57, 546, 260, 50},
     {47, 601, 140, 50},
     {177, 601, 140, 50},
     {0, 50, 375, 697},
     10,
     -20,
     false},
    // Halves are truncated before the offsets: W2 = 207, H2 = 448.
    {414.5,
     896.5,
     "height: 896.5",
     {{77, 318, 120, 120}, {217, 318, 120, 120}, {77, 458, 120, 120}, {217, 458, 120, 120}},
     {77, 588, 260, 50},
     {67, 643, 140, 50},
     {197, 643, 140, 50},
     {0, 50, 414.5, 781.5},
     10,
     0,
     false},
    {414,
     896,
     "height: 896.0",
     {{77, 318, 120, 120}, {217, 318, 120, 120}, {77, 458, 120, 120}, {217, 458, 120, 120}},
     {77, 588, 260, 50},
     {67, 643, 140, 50},
     {197, 643, 140, 50},
     {0, 50, 414, 781},
     10,
     -20,
     false},
    {768,
     1024,
     "height: 1024.0",
     {{254, 382, 120, 120}, {394, 382, 120, 120}, {254, 522, 120, 120}, {394, 522, 120, 120}},
     {254, 652, 260, 50},
     {244, 707, 140, 50},
     {374, 707, 140, 50},
     {0, 50, 768, 909},
     10,
     0,
     true},
    // The thresholds themselves: 700 wide is a tablet, 700 high is not tall.
    {700,
     700,
     "height: 700.0",
     {{220, 220, 120, 120}, {360, 220, 120, 120}, {220, 360, 120, 120}, {360, 360, 120, 120}},
     {220, 490, 260, 50},
     {210, 545, 140, 50},
     {340, 545, 140, 50},
     {0, 50, 700, 585},
     0,
     0,
     true},
    {699,
     701,
     "height: 701.0",
     {{219, 220, 120, 120}, {359, 220, 120, 120}, {219, 360, 120, 120}, {359, 360, 120, 120}},
     {219, 490, 260, 50},
     {209, 545, 140, 50},
     {339, 545, 140, 50},
     {0, 50, 699, 586},
     10,
     0,
     false},
};

TEST_F(MainScreenTest, LayoutFollowsTheScreenSize) {
    for (const auto& c : kLayouts) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // The metrics are globals that survive a load. The 700 x 700 row expects 0 but follows a
        // row that leaves 10, so a leftover value could spoil it.
        resetScreenMetrics();
        log.clear();
        auto vc = load(c.width, c.height);
        // Stops before the loop indexes buttons that may not exist.
        ASSERT_EQ(vc->MButtonA.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(vc->MButtonA[i]->frame(), c.menu[i]) << "menu button " << i;
        EXPECT_EQ(vc->SearchField->frame(), c.searchField);
        EXPECT_EQ(vc->SearchResult1->frame(), c.result1);
        EXPECT_EQ(vc->SearchResult2->frame(), c.result2);
        EXPECT_EQ(sharedWordTable()->frame(), c.table);
        EXPECT_EQ(tallScreenExtra, c.tallScreenExtra);
        EXPECT_EQ(notchOffset, c.notchOffset);
        EXPECT_EQ(vc->ipadbool, c.tablet);
        // The stored width keeps its fraction, 414.5 for instance, although the frames use a
        // truncated half.
        EXPECT_EQ(mainViewWidth, c.width);
        EXPECT_TRUE(log.consoleHas(c.heightLine)) << ::testing::PrintToString(log.consoleLines());
        const char* image = c.tablet ? assets::imageDoneTablet : assets::imageDone;
        ASSERT_NE(doneButton->backgroundImageForState(UIControlStateNormal), nullptr);
        EXPECT_EQ(doneButton->backgroundImageForState(UIControlStateNormal)->name(), image);
    }
}

TEST_F(MainScreenTest, ScreenHoldsItsViewsInOrderWithTheirLooks) {
    auto vc = load(375, 667);
    const auto& views = vc->view()->subviews();
    // The order matters because a later subview is drawn over an earlier one. The count is
    // asserted first, since the lines below index up to 11; the four menu buttons take places 2 to
    // 5.
    ASSERT_EQ(views.size(), 12u);
    EXPECT_EQ(views[0], doneButton);
    EXPECT_EQ(views[1], banner);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(views[2 + i], vc->MButtonA[i]);
    EXPECT_EQ(views[6], vc->SearchField);
    EXPECT_EQ(views[7], vc->SearchResult1);
    EXPECT_EQ(views[8], vc->SearchResult2);
    EXPECT_EQ(views[9], vc->progressCard);
    EXPECT_EQ(views[10], vc->settingsButton);
    EXPECT_EQ(views[11], vc->mainKeys);

    EXPECT_TRUE(doneButton->isHidden());
    EXPECT_EQ(doneButton->tag(), 33);
    EXPECT_EQ(doneButton->titleColorForState(UIControlStateNormal), UIColor::whiteColor());

    const struct {
        const char* title;
        UIColor colour;
    } menu[] = {{"FlashCards", ColorS::tone8()},
                {"Test", ColorS::tone9()},
                {"Learn", ColorS::tone9()},
                {"Match", ColorS::tone8()}};
    for (int i = 0; i < 4; ++i) {
        const auto& button = vc->MButtonA[i];
        EXPECT_NE(std::dynamic_pointer_cast<ButtonR>(button), nullptr);
        // The tag equals the button's index, so the two have to change together if a button is
        // moved.
        EXPECT_EQ(button->tag(), i);
        EXPECT_EQ(button->titleForState(UIControlStateNormal), menu[i].title);
        EXPECT_EQ(button->backgroundColor(), menu[i].colour);
        EXPECT_EQ(button->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
        EXPECT_EQ(button->titleLabel()->font(), UIFont::fontWithName("Avenir-Medium", 18));
    }

    const auto& field = *vc->SearchField;
    EXPECT_EQ(field.text(), "Seach");
    EXPECT_EQ(field.textColor(), searchFieldTint());
    EXPECT_EQ(field.layer().borderColor(), searchFieldTint());
    EXPECT_EQ(field.layer().borderWidth(), 1.5);
    EXPECT_EQ(field.layer().cornerRadius(), 25);
    // The controller also serves as the table's data source and delegate; the cast picks the base
    // that the field holds, so that the same address is compared.
    EXPECT_EQ(field.delegate().get(), static_cast<UITextFieldDelegate*>(vc.get()));
    EXPECT_EQ(field.leftViewMode(), UITextFieldViewMode::Always);
    ASSERT_NE(field.leftView(), nullptr);
    // The field places its left view (centred vertically); the size is the holder's own.
    EXPECT_EQ(field.leftView()->frame().size(), CGSizeMake(38, 30));
    ASSERT_EQ(field.leftView()->subviews().size(), 1u);
    auto magnifier = std::dynamic_pointer_cast<UIImageView>(field.leftView()->subviews()[0]);
    ASSERT_NE(magnifier, nullptr);
    // The holder is 38 wide and the image covers 5 to 35, which leaves 3 points between it and the
    // text side.
    EXPECT_EQ(magnifier->frame(), CGRectMake(5, 0, 30, 30));
    EXPECT_EQ(magnifier->contentMode(), UIViewContentMode::ScaleAspectFit);
    ASSERT_NE(magnifier->image(), nullptr);
    EXPECT_EQ(magnifier->image()->name(), "search1.jpg");

    for (const auto& label : {vc->SearchResult1, vc->SearchResult2}) {
        EXPECT_EQ(label->text(), "");
        EXPECT_EQ(label->textColor(), UIColor::grayColor());
        EXPECT_EQ(label->textAlignment(), NSTextAlignment::Center);
        EXPECT_EQ(label->layer().cornerRadius(), 25);
        EXPECT_EQ(label->layer().borderWidth(), 0);
    }

    // The table is made and served here but shown only by the word group panel.
    EXPECT_EQ(sharedWordTable()->superview(), nullptr);
    EXPECT_EQ(sharedWordTable()->dataSource().get(), static_cast<UITableViewDataSource*>(vc.get()));
    EXPECT_EQ(sharedWordTable()->delegate().get(), static_cast<UITableViewDelegate*>(vc.get()));
    EXPECT_EQ(sharedWordTable()->backgroundColor(), UIColor::whiteColor());

    const auto& recognizers = vc->view()->gestureRecognizers();
    ASSERT_EQ(recognizers.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizers[0]), nullptr);
}

TEST_F(MainScreenTest, WordListsHoldTheWholeCatalogueInGroupOrder) {
    load(375, 667);
    ASSERT_EQ(listedEnglish().size(), 2999u);
    ASSERT_EQ(listedSpanish().size(), 2999u);
    const struct {
        // Positions run on through all groups: 219 and 220 stand on either side of the change from
        // a to b, and 2998 is the last of the 2999 entries.
        std::size_t at;
        const char* english;
        const char* spanish;
    } pairs[] = {{0, "abandon", "abandonar"},
                 {219, "awful", "horrible"},
                 {220, "baby", "bebé"},
                 {1311, "I", "yo"},
                 {2998, "zone", "zona"}};
    for (const auto& p : pairs) {
        EXPECT_EQ(listedEnglish()[p.at], p.english) << p.at;
        EXPECT_EQ(listedSpanish()[p.at], p.spanish) << p.at;
    }
    // A second load refills rather than appends.
    load(375, 667);
    // Appending would have given 5998.
    EXPECT_EQ(listedEnglish().size(), 2999u);
}

TEST_F(MainScreenTest, FirstLaunchIsToldApartFromLaterOnes) {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // Loading stores this key itself, so an earlier load would make this one look like a later
    // launch.
    defaults.removeObjectForKey(ViewController::kLaunchedKey);
    load(375, 667);
    EXPECT_TRUE(log.systemLogHas("első"));
    // The log is matched by whole lines. "nem első" contains "első", so matching parts of a line
    // would break the opposite check after the second load.
    EXPECT_FALSE(log.systemLogHas("nem első"));
    EXPECT_TRUE(defaults.boolForKey(ViewController::kLaunchedKey));
    // The preference is on disk for the next run.
    NSUserDefaults reread(defaults.file());
    EXPECT_TRUE(reread.boolForKey(ViewController::kLaunchedKey));

    log.clear();
    load(375, 667);
    EXPECT_TRUE(log.systemLogHas("nem első"));
    EXPECT_FALSE(log.systemLogHas("első"));
    // Any stored value counts as "launched before".
    defaults.setStringForKey("no", ViewController::kLaunchedKey);
    log.clear();
    // True means that the key was found, so the app had been launched before; it does not mean a
    // first launch.
    EXPECT_TRUE(controller->checkFirstLaunch());
    EXPECT_EQ(log.systemLogLines(), std::vector<std::string>{"nem első"});
}

TEST_F(MainScreenTest, BannerAndFullScreenAdAreSetUpWhileLoading) {
    auto vc = load(375, 667);
    EXPECT_EQ(ads->bannerUnits, std::vector<std::string>{"test-banner-unit"});
    // The service reads the unit and the root controller at the moment of the call, so both must
    // be set on the banner before it is loaded.
    EXPECT_EQ(ads->bannerRoots, std::vector<UIViewController*>{vc.get()});
    EXPECT_EQ(banner->adUnitID(), "test-banner-unit");
    EXPECT_EQ(ads->interstitialUnits, std::vector<std::string>{"test-full-screen-unit"});
    // The load completes later, on the main loop.
    EXPECT_EQ(vc->interstitial, nullptr);
    settle();
    EXPECT_EQ(vc->interstitial, ads->ad);
    // Even after the ad has arrived the height is the only console line: a successful load reports
    // nothing.
    EXPECT_EQ(log.consoleLines(), std::vector<std::string>{"height: 667.0"});
}

TEST_F(MainScreenTest, FailedFullScreenLoadIsReportedOnce) {
    // Must be set before loading: the service chooses between ad and error when it is asked, not
    // when the answer is delivered.
    ads->failWith = "No ad to show.";
    auto vc = load(375, 667);
    settle();
    // A second round gives a repeated report the chance to appear, so that the count of one below
    // means something.
    settle();
    EXPECT_EQ(vc->interstitial, nullptr);
    EXPECT_EQ(std::count(log.consoleLines().begin(), log.consoleLines().end(),
                         "Failed to load interstitial ad with error: No ad to show."),
              1);
}

}  // namespace
}  // namespace lexivo::testing
