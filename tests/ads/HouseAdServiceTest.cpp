// The stand-alone house-ad service: loads that answer later on the main loop, the reasons a
// load fails, banners that turn through their ads, and a full-screen ad that covers the
// window until its close button is tapped.
#include "ui/ads/HouseAdService.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/Diagnostics.h"
#include "ui/ads/BannerView.h"
#include "ui/ads/HouseAdView.h"
#include "ui/ads/HouseAdViewController.h"
#include "ui/ads/HouseInterstitialAd.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/TextClusters.h"
#include "ui/kit/UITapGestureRecognizer.h"
#include "ui/kit/UITextField.h"
#include "ui/kit/UIWindow.h"

namespace lexivo {
namespace {

// "test/banner" turns every 30 seconds between an ad that opens a screen and one that opens
// nothing. "test/still" has a second ad but no refresh time, so that ad must not appear by itself.
// "test/full" has two ads, which shows the order in which loads hand them out.
const char* const kInventory = R"({"adUnits": {
    "test/banner": {"format": "banner", "refreshSeconds": 30, "ads": [
        {"headline": "First banner", "text": "one", "background": "#83D39D", "foreground": "#FFFFFF", "opens": "match"},
        {"headline": "Second banner", "background": "#FFE497", "foreground": "#000000"}]},
    "test/still": {"format": "banner", "ads": [
        {"headline": "Still", "background": "#FFFFFF", "foreground": "#000000"},
        {"headline": "Never shown", "background": "#FFFFFF", "foreground": "#000000"}]},
    "test/full": {"format": "interstitial", "ads": [
        {"headline": "Full one", "text": "Some words to read", "background": "#83D39D", "foreground": "#FFFFFF",
         "opens": "search"},
        {"headline": "Full two", "background": "#FFE497", "foreground": "#000000"}]}}})";

// A controller whose view is the whole window; it notes what tapped ads ask it to open.
class RootController : public UIViewController, public AdDestinationOpener {
public:
    void openAdDestination(AdDestination destination) override { opened.push_back(destination); }
    // Grows by one for each request, so a test can tell one opening from two, or from none.
    std::vector<AdDestination> opened;
};

// Gives each test its own service and a clock moved by hand on the main run loop. Nothing here
// waits for real time: a test lets queued work happen with runDue, or moves time on with advance.
// Tests with a banner also make the service the shared instance, since a banner is not handed one
// directly, and clear it at their end.
class HouseAdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main loop outlives a single test, so it is reset both before and after each one.
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
    }
    void TearDown() override { RunLoop::main().reset(); }

    // What a load has answered so far. Counting the calls lets a test see an answer that comes too
    // early, or twice.
    struct Load {
        int calls = 0;
        std::shared_ptr<InterstitialAd> ad;
        std::optional<AdError> error;
    };
    std::shared_ptr<Load> loadInterstitial(const std::string& unit) {
        // The callback shares ownership of this record, because it runs after this function has
        // returned. The caller gets the record still empty and reads it once the loop has run.
        auto load = std::make_shared<Load>();
        service->loadInterstitial(unit, AdRequest::request(),
                                  [load](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                                      ++load->calls;
                                      load->ad = std::move(ad);
                                      load->error = std::move(error);
                                  });
        return load;
    }
    // The window is 375 by 667 points, and the tap positions in the tests rely on that. The
    // controller is also kept in `root`, so tests can add views to it and see what it was asked to
    // open.
    std::shared_ptr<UIWindow> windowWithRoot() {
        auto window = create<UIWindow>(CGRectMake(0, 0, 375, 667));
        root = create<RootController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        return window;
    }
    static std::string headlineOf(const BannerView& banner) {
        // The cast gives null both for a banner without content and for content of another kind,
        // and either reads as "(none)".
        auto view = std::dynamic_pointer_cast<HouseAdView>(banner.adContent());
        return view ? view->headlineLabel()->text() : "(none)";
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The service takes a function that supplies the catalogue, not the catalogue itself, so these
    // tests need no inventory file.
    std::shared_ptr<HouseAdService> service =
        std::make_shared<HouseAdService>([] { return HouseAdCatalogue::parse(kInventory); });
    std::shared_ptr<RootController> root;
};

TEST_F(HouseAdServiceTest, FullScreenLoadAnswersLaterWithTheUnitsAdsInTurn) {
    auto first = loadInterstitial("test/full");
    EXPECT_EQ(first->calls, 0);  // never inside the call
    RunLoop::main().runDue();
    ASSERT_EQ(first->calls, 1);
    ASSERT_FALSE(first->error);
    auto ad = std::dynamic_pointer_cast<HouseInterstitialAd>(first->ad);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->ad().headline, "Full one");

    // Both loads are queued before the loop runs, and they still get different ads: the turn goes
    // on from the first load to "Full two", then wraps round to "Full one".
    auto second = loadInterstitial("test/full");
    auto third = loadInterstitial("test/full");
    RunLoop::main().runDue();
    EXPECT_EQ(std::dynamic_pointer_cast<HouseInterstitialAd>(second->ad)->ad().headline, "Full two");
    EXPECT_EQ(std::dynamic_pointer_cast<HouseInterstitialAd>(third->ad)->ad().headline, "Full one");
    // Running the loop once more shows that an answered load is not answered again.
    RunLoop::main().runDue();
    EXPECT_EQ(first->calls, 1);
}

TEST_F(HouseAdServiceTest, FailedLoadsSayWhyInOneLine) {
    const struct {
        std::string unit;
        AdError::Code code;
        const char* says;
    } cases[] = {
        {"", AdError::Code::MissingAdUnit, "LEXIVO_INTERSTITIAL_AD_UNIT"},
        {"test/nothing", AdError::Code::UnknownAdUnit, "\"test/nothing\" is unknown"},
        {"test/banner", AdError::Code::WrongAdFormat, "serves banner ads, not interstitial ads"},
    };
    for (const auto& c : cases) {
        auto load = loadInterstitial(c.unit);
        RunLoop::main().runDue();
        ASSERT_EQ(load->calls, 1) << c.unit;
        EXPECT_EQ(load->ad, nullptr);
        ASSERT_TRUE(load->error);
        EXPECT_EQ(load->error->code(), c.code);
        const auto& text = load->error->localizedDescription();
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // The message ends up as a single log line, so it must hold no line break.
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    }

    // The helper uses whatever `service` points to, so replacing it here sends the next load to a
    // service whose inventory is damaged. That is reported as having no ad to give, not as an
    // unknown unit, although "test/full" cannot be found either.
    service = std::make_shared<HouseAdService>([] { return HouseAdCatalogue::parse("{\"adUnits\": 3}"); });
    auto load = loadInterstitial("test/full");
    RunLoop::main().runDue();
    ASSERT_TRUE(load->error);
    EXPECT_EQ(load->error->code(), AdError::Code::NoFill);
    EXPECT_NE(load->error->localizedDescription().find("house-ad inventory"), std::string::npos);
}

TEST_F(HouseAdServiceTest, BannerShowsItsUnitsAdAndTurnsWhileOnScreen) {
    AdService::setSharedInstance(service);
    auto window = windowWithRoot();
    auto banner = create<BannerView>(CGRectMake(27.5, 617, 320, 50));
    root->view()->addSubview(banner);
    banner->setAdUnitID("test/banner");
    banner->setRootViewController(root.get());
    banner->loadRequest(AdRequest::request());
    EXPECT_EQ(banner->rootViewController(), root.get());
    EXPECT_EQ(headlineOf(*banner), "First banner");
    // The ad is placed in the banner's own coordinates, so it starts at 0, 0 although the banner
    // itself stands at 27.5, 617.
    EXPECT_EQ(banner->adContent()->frame(), CGRectMake(0, 0, 320, 50));
    // One second short of the 30 the unit asks for, so the ad must still be the first; the next
    // second turns it.
    RunLoop::main().advance(29);
    EXPECT_EQ(headlineOf(*banner), "First banner");
    RunLoop::main().advance(1);
    EXPECT_EQ(headlineOf(*banner), "Second banner");
    RunLoop::main().advance(30);
    EXPECT_EQ(headlineOf(*banner), "First banner");
    // Off screen it stops turning.
    banner->removeFromSuperview();
    RunLoop::main().advance(60);
    EXPECT_EQ(headlineOf(*banner), "First banner");
    AdService::setSharedInstance(nullptr);
}

TEST_F(HouseAdServiceTest, BannerLoadedAgainKeepsOneSchedule) {
    AdService::setSharedInstance(service);
    auto window = windowWithRoot();
    auto banner = create<BannerView>(CGRectMake(0, 617, 320, 50));
    root->view()->addSubview(banner);
    banner->setAdUnitID("test/banner");
    banner->loadRequest(AdRequest::request());  // first ad, turns at 30
    RunLoop::main().advance(10);
    banner->loadRequest(AdRequest::request());  // second ad, turns at 40
    EXPECT_EQ(headlineOf(*banner), "Second banner");
    // Had the first schedule lived on, it would have turned the banner at 30, and "First banner"
    // would show now.
    RunLoop::main().advance(25);  // 35: the first schedule has lapsed
    EXPECT_EQ(headlineOf(*banner), "Second banner");
    RunLoop::main().advance(5);  // 40
    EXPECT_EQ(headlineOf(*banner), "First banner");
    // At 69 the second ad would show if the old schedule were still turning the banner at 60. The
    // one schedule left turns at 40 and 70.
    RunLoop::main().advance(29);  // 69
    EXPECT_EQ(headlineOf(*banner), "First banner");
    RunLoop::main().advance(1);  // 70
    EXPECT_EQ(headlineOf(*banner), "Second banner");
    AdService::setSharedInstance(nullptr);
}

TEST_F(HouseAdServiceTest, BannerWithoutRefreshKeepsItsAdAndABadUnitLeavesItEmpty) {
    AdService::setSharedInstance(service);
    auto window = windowWithRoot();
    auto banner = create<BannerView>(CGRectMake(0, 617, 320, 50));
    root->view()->addSubview(banner);
    banner->setAdUnitID("test/still");
    banner->loadRequest(AdRequest::request());
    RunLoop::main().advance(120);
    EXPECT_EQ(headlineOf(*banner), "Still");

    // Opened only now, so that the single line counted below belongs to the failing load and not
    // to the earlier one.
    diag::ScopedCapture log;
    banner->setAdUnitID("test/full");
    banner->loadRequest(AdRequest::request());
    // A failed load also takes away the ad that was showing: "Still" is gone, view and all.
    EXPECT_EQ(banner->adContent(), nullptr);
    EXPECT_TRUE(banner->subviews().empty());
    ASSERT_EQ(log.systemLogLines().size(), 1u);
    EXPECT_NE(log.systemLogLines()[0].find("serves interstitial ads, not banner ads"), std::string::npos);
    AdService::setSharedInstance(nullptr);
}

TEST_F(HouseAdServiceTest, PresentedAdCoversTheWindowUntilClosed) {
    auto window = windowWithRoot();
    auto field = create<UITextField>(CGRectMake(10, 10, 200, 40));
    root->view()->addSubview(field);
    // The field is being edited when the ad opens, so the test can see that presenting ends the
    // editing.
    field->becomeFirstResponder();
    auto load = loadInterstitial("test/full");
    RunLoop::main().runDue();
    load->ad->presentFromRootViewController(*root);
    RunLoop::main().advance(0.5);

    auto presented = std::dynamic_pointer_cast<HouseAdViewController>(root->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->view()->superview(), window.get());
    EXPECT_EQ(presented->view()->frame(), window->bounds());
    EXPECT_EQ(presented->adView()->headlineLabel()->text(), "Full one");
    EXPECT_FALSE(presented->adView()->textLabels().empty());
    EXPECT_FALSE(field->isEditing());  // the keyboard does not type behind the ad

    // Asking again while it shows changes nothing.
    load->ad->presentFromRootViewController(*root);
    // The same controller is still presented; a second one would be a different pointer.
    EXPECT_EQ(root->presentedViewController(), presented);

    // With no view given, the rectangle is converted to window coordinates, which is what the
    // window's tap expects.
    const CGRect close = presented->closeButton()->convertRectToView(presented->closeButton()->bounds(), nullptr);
    // The button must lie in the top right corner: right of 295 and above 80 in a window 375 wide.
    EXPECT_GT(close.x, 375 - 80);
    EXPECT_LT(close.y, 80);
    window->tap(CGPointMake(CGRectGetMidX(close), CGRectGetMidY(close)));
    RunLoop::main().advance(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(presented->view()->superview(), nullptr);
    // The root controller's view is the one left; nothing of the ad stays in the window to catch
    // taps.
    EXPECT_EQ(window->subviews().size(), 1u);

    // The same ad can be shown again later.
    load->ad->presentFromRootViewController(*root);
    EXPECT_NE(root->presentedViewController(), nullptr);
}

// The window answers true for input that was taken. While the ad is up it takes typing, pasting
// and keys without passing them on, so the field stays empty.
TEST_F(HouseAdServiceTest, PresentedAdTakesEveryKeyAndEscapeClosesIt) {
    auto window = windowWithRoot();
    auto field = create<UITextField>(CGRectMake(10, 10, 200, 40));
    root->view()->addSubview(field);
    field->becomeFirstResponder();
    auto load = loadInterstitial("test/full");
    RunLoop::main().runDue();
    load->ad->presentFromRootViewController(*root);
    auto presented = root->presentedViewController();
    ASSERT_NE(presented, nullptr);
    EXPECT_TRUE(window->textInput("abc"));
    EXPECT_TRUE(window->paste("abc"));
    EXPECT_TRUE(window->keyPress(Key::Backspace));
    EXPECT_EQ(field->text(), "") << "nothing reaches the field behind the ad";
    // Taking the keys is not the same as wanting text: the ad swallows typing but does not ask for
    // text input.
    EXPECT_FALSE(window->wantsTextInput());

    window->keyPress(Key::Escape);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(field->isEditing()) << "the ad ended the editing as it opened";
    // With the ad gone and the field no longer edited, nobody takes the text, so the answer is now
    // false.
    EXPECT_FALSE(window->textInput("abc"));
}

// Unlike the text field, whose editing ends for good when an ad opens, a panel that held the
// keyboard must hold it again afterwards without being tapped.
TEST_F(HouseAdServiceTest, AdOverAPanelGivesThePanelItsKeysBackWhenItCloses) {
    // A view that takes the keyboard while shown, as a study panel does.
    class Panel : public UIView {
    public:
        bool canBecomeFirstResponder() const override { return true; }
        // Counts the key and reports it as handled.
        bool keyDown(Key) override { return ++keys, true; }
        int keys = 0;
    };
    auto window = windowWithRoot();
    auto panel = create<Panel>(CGRectMake(0, 0, 375, 667));
    root->view()->addSubview(panel);
    panel->becomeFirstResponder();
    auto load = loadInterstitial("test/full");
    RunLoop::main().runDue();
    load->ad->presentFromRootViewController(*root);
    window->keyPress(Key::Right);
    EXPECT_EQ(panel->keys, 0);
    window->keyPress(Key::Escape);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // One key in total: neither the Right pressed during the ad nor the Escape that closed it was
    // passed on to the panel.
    window->keyPress(Key::Right);
    EXPECT_EQ(panel->keys, 1);
}

// The wrap asks whether a line fits; here a line fits when it has at most `width` characters.
TEST(HouseAdView, TextWrapsBetweenWordsAsLongAsALineFits) {
    // With room for 4, "a bb" fits exactly, while "a bb ccc" would need 8, so "ccc" starts a new
    // line. A word too long for any line is not broken but stands alone, as "extraordinary" does
    // with 13 characters against 5. Runs of spaces count as one, spaces at the ends are dropped,
    // and an empty text gives no lines.
    const struct {
        const char* text;
        std::size_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"a bb ccc", 4, {"a bb", "ccc"}},
        {"a bb ccc", 8, {"a bb ccc"}},
        {"extraordinary a", 5, {"extraordinary", "a"}},
        {"más más más", 7, {"más más", "más"}},  // 3 characters each, not 4 bytes
        {"  spaced   out  ", 20, {"spaced out"}},
        {"", 10, {}},
    };
    for (const auto& c : cases) {
        // Counts characters as a reader sees them: "más más" is 7 of them but 9 bytes in UTF-8, so
        // a count of bytes would break the line too early.
        const auto fits = [&](std::string_view line) { return TextClusters::clusterCount(line) <= c.width; };
        EXPECT_EQ(HouseAdView::wrap(c.text, fits), c.lines) << c.text;
    }
}

}  // namespace
}  // namespace lexivo

namespace lexivo {
namespace {

// A tapped ad that names a screen hands it to the controller it was given; one that names
// nothing takes no touch at all, so the tap reaches what lies beneath, as before.
TEST_F(HouseAdServiceTest, ATappedBannerOpensWhatItNamesThroughItsRootController) {
    AdService::setSharedInstance(service);
    auto window = windowWithRoot();
    int tapsBeneath = 0;
    struct Counter {
        int* count;
        void tapped() { ++*count; }
    };
    // Counts through a pointer to the local above, so the test reads the number directly.
    auto counter = std::make_shared<Counter>(Counter{&tapsBeneath});
    // Sits on the view under the banner, so it fires when a tap is not taken by the ad.
    root->view()->addGestureRecognizer(create<UITapGestureRecognizer>(counter, &Counter::tapped));
    auto banner = create<BannerView>(CGRectMake(27.5, 617, 320, 50));
    root->view()->addSubview(banner);
    banner->setAdUnitID("test/banner");
    banner->setRootViewController(root.get());
    banner->loadRequest(AdRequest::request());
    ASSERT_EQ(headlineOf(*banner), "First banner");
    // The banner covers 27.5 to 347.5 across and 617 to 667 down, so this is about its middle.
    window->tap(CGPointMake(187, 642));
    EXPECT_EQ(root->opened, std::vector<AdDestination>{AdDestination::Match});
    EXPECT_EQ(tapsBeneath, 0) << "the ad took the tap";

    RunLoop::main().advance(30);
    ASSERT_EQ(headlineOf(*banner), "Second banner");
    window->tap(CGPointMake(187, 642));
    EXPECT_EQ(root->opened.size(), 1u) << "an ad that names nothing opens nothing";
    EXPECT_EQ(tapsBeneath, 1);

    // Without a root view controller a tap opens nothing and nothing breaks.
    RunLoop::main().advance(30);
    // By now the banner has turned back to the ad that opens "match", so the missing controller is
    // the sole reason that nothing opens. The count stays at the 1 from the first tap.
    banner->setRootViewController(nullptr);
    window->tap(CGPointMake(187, 642));
    EXPECT_EQ(root->opened.size(), 1u);
    AdService::setSharedInstance(nullptr);
}

TEST_F(HouseAdServiceTest, ATappedFullScreenAdGoesAwayAndOpensWhatItNames) {
    auto window = windowWithRoot();
    // The one loaded ad is presented twice below, first to be closed by its button and then to be
    // tapped.
    auto load = loadInterstitial("test/full");
    RunLoop::main().runDue();
    ASSERT_NE(load->ad, nullptr);

    // The close button only closes.
    load->ad->presentFromRootViewController(*root);
    RunLoop::main().advance(0.5);
    auto presented = std::dynamic_pointer_cast<HouseAdViewController>(root->presentedViewController());
    ASSERT_NE(presented, nullptr);
    const CGRect close = presented->closeButton()->convertRectToView(presented->closeButton()->bounds(), nullptr);
    window->tap(CGPointMake(CGRectGetMidX(close), CGRectGetMidY(close)));
    RunLoop::main().advance(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(root->opened.empty());

    // A tap anywhere else on it opens the search.
    load->ad->presentFromRootViewController(*root);
    RunLoop::main().advance(0.5);
    // Well below the close button, which lies in the top right corner, so the tap lands on the ad
    // itself.
    window->tap(CGPointMake(187, 400));
    RunLoop::main().advance(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The list holds exactly one entry, so the tap opened the search once and the earlier closing
    // added nothing.
    EXPECT_EQ(root->opened, std::vector<AdDestination>{AdDestination::Search});
}

}  // namespace
}  // namespace lexivo
