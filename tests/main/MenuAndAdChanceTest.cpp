// The menu: each button lays its panel over the main screen, flashexit: takes the panels
// away, and opening the flash cards or the letter index draws the full-screen ad chance.
#include "MainScreenFixture.h"
#include "ui/ads/HouseAdService.h"
#include "ui/kit/FirstFrame.h"
#include "ui/panels/Learn.h"
#include "ui/panels/Match.h"
#include "ui/panels/Review.h"
#include "ui/panels/Test.h"
#include "ui/panels/flash.h"

namespace lexivo::testing {
namespace {

template <class Panel>
bool isA(const std::shared_ptr<UIView>& view) {
    return std::dynamic_pointer_cast<Panel>(view) != nullptr;
}

TEST_F(MainScreenTest, EachMenuButtonOpensItsPanelOnTop) {
    auto random = std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{9, 9});
    ScopedRandomSource scripted(random);
    auto vc = load(375, 812);
    const struct {
        int tag;
        bool (*check)(const std::shared_ptr<UIView>&);
        std::optional<std::size_t> draws;     // random numbers drawn by the opening
    } cases[] = {{0, &isA<flash>, 4},         // two for the card's word, then two for the ad chance
                 {1, &isA<lexivo::Test>, 2},  // two for the quiz's word
                 {2, &isA<Learn>, 2},
                 {3, &isA<Match>, std::nullopt}};  // the game draws its board; no ad chance
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::size_t before = vc->view()->subviews().size();
        const std::size_t drawsBefore = random->draws();
        tapCentreOf(*vc->MButtonA[c.tag]);
        ASSERT_EQ(vc->view()->subviews().size(), before + 1);
        const auto& panel = vc->view()->subviews().back();
        EXPECT_TRUE(c.check(panel));
        EXPECT_EQ(panel->tag(), 100);
        EXPECT_EQ(panel->frame(), CGRectMake(0, 0, 375, 812));
        if (c.draws) {
            EXPECT_EQ(random->draws() - drawsBefore, *c.draws);
        }
        // The next tap lands on the panel, not on the menu below it: take it away first.
        vc->flashexit(*vc->MButtonA[0]);
    }
    EXPECT_EQ(ads->ad->presentations, 0);
}

TEST_F(MainScreenTest, ActionsOfTheInterfaceDescriptionOpenTheSamePanels) {
    ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{9, 9}));
    auto vc = load(375, 667);
    vc->flashCardOpen();
    vc->TestOpen();
    vc->LearnOpen();
    vc->matchOpen();
    const auto& views = vc->view()->subviews();
    ASSERT_EQ(views.size(), 16u);
    EXPECT_TRUE(isA<flash>(views[12]));
    EXPECT_TRUE(isA<lexivo::Test>(views[13]));
    EXPECT_TRUE(isA<Learn>(views[14]));
    EXPECT_TRUE(isA<Match>(views[15]));
}

TEST_F(MainScreenTest, FlashexitRemovesEveryPanelAndNothingElse) {
    ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{9, 9}));
    auto vc = load(375, 667);
    const auto screen = vc->view()->subviews();
    vc->flashCardOpen();
    vc->matchOpen();
    ASSERT_EQ(vc->view()->subviews().size(), screen.size() + 2);
    doneButton->setHidden(false);
    vc->flashexit(*doneButton);
    EXPECT_EQ(vc->view()->subviews(), screen);
    EXPECT_TRUE(doneButton->isHidden());
    // With nothing open it changes nothing.
    vc->flashexit(*doneButton);
    EXPECT_EQ(vc->view()->subviews(), screen);
}

TEST_F(MainScreenTest, PanelDoneButtonSlidesThePanelAway) {
    ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{9, 9}));
    auto vc = load(375, 667);
    const auto screen = vc->view()->subviews();
    tapCentreOf(*vc->MButtonA[1]);
    auto panel = std::dynamic_pointer_cast<lexivo::Test>(vc->view()->subviews().back());
    ASSERT_NE(panel, nullptr);
    tapCentreOf(*panel->doneb);
    RunLoop::main().advance(0.31);
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_EQ(vc->view()->subviews(), screen);
}

struct ChanceCase {
    std::uint32_t r1, r2;
    bool comesUp;
};

// r1 % 10 at most 2 and r2 % 3 not 0.
const ChanceCase kChances[] = {
    {0, 1, true},  {2, 2, true},  {12, 4, true},  {4294967292u, 4294967294u, true}, {3, 1, false}, {2, 0, false},
    {2, 3, false}, {9, 5, false}, {13, 1, false}, {4294967295u, 1, false},
};

TEST_F(MainScreenTest, AdChanceRuleAtItsBoundaries) {
    for (const auto& c : kChances)
        EXPECT_EQ(ViewController::adChanceComesUp(c.r1, c.r2), c.comesUp) << c.r1 << ", " << c.r2;
}

TEST_F(MainScreenTest, ChanceThatComesUpPresentsTheLoadedAd) {
    for (const auto& c : kChances) {
        SCOPED_TRACE(::testing::Message() << c.r1 << ", " << c.r2);
        // The flash card draws its word (7, 0) before the chance is drawn.
        auto random = std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{7, 0, c.r1, c.r2});
        ScopedRandomSource scripted(random);
        ads->ad = std::make_shared<CountingInterstitial>();
        auto vc = load(375, 667);
        settle();
        ASSERT_EQ(vc->interstitial, ads->ad);
        log.clear();
        vc->flashCardOpen();
        EXPECT_EQ(random->draws(), 4u);
        EXPECT_EQ(ads->ad->presentations, c.comesUp ? 1 : 0);
        if (c.comesUp) {
            EXPECT_EQ(ads->ad->presentedFrom, vc.get());
        }
        EXPECT_TRUE(log.consoleLines().empty());
        // The panel is open whatever the draw says.
        EXPECT_TRUE(isA<flash>(vc->view()->subviews().back()));
    }
}

TEST_F(MainScreenTest, ChanceWithoutALoadedAdSaysItWasNotReady) {
    // Before the load has completed, and after it failed, alike.
    ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{2, 1, 3, 1, 0, 0, 2, 1}));
    ads->failWith = "No fill.";
    auto vc = load(375, 667);
    log.clear();
    vc->LearnOpen();  // 2, 1: comes up, load not completed yet
    EXPECT_EQ(log.consoleLines(), std::vector<std::string>{"Ad wasn't ready"});
    settle();
    log.clear();
    vc->LearnOpen();  // 3, 1: does not come up
    EXPECT_TRUE(log.consoleLines().empty());
    vc->flashCardOpen();  // the card's word 0, 0, then 2, 1 again
    EXPECT_EQ(log.consoleLines(), std::vector<std::string>{"Ad wasn't ready"});
    EXPECT_EQ(ads->ad->presentations, 0);
}

TEST_F(MainScreenTest, TestAndMatchNeverDrawTheAdChanceNorShowAnAd) {
    auto random = std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{0, 1});
    ScopedRandomSource scripted(random);
    auto vc = load(375, 667);
    settle();
    log.clear();
    for (int i = 0; i < 5; ++i) {
        const std::size_t before = random->draws();
        vc->TestOpen();
        vc->touchBWithSender(*vc->MButtonA[1]);
        EXPECT_EQ(random->draws(), before + 4) << "two numbers for each quiz's word, none for an ad";
        // The matching game draws its board, but no ad chance: (0, 1) would bring the ad.
        vc->matchOpen();
        vc->touchBWithSender(*vc->MButtonA[3]);
    }
    EXPECT_EQ(ads->ad->presentations, 0);
    EXPECT_EQ(log.consoleLines().size(), 10u * 2u) << "each quiz writes its word twice";
    for (const auto& line : log.consoleLines()) EXPECT_EQ(line.rfind("ww:", 0), 0u) << line;
}

TEST_F(MainScreenTest, SameAdIsPresentedAgainAtEveryLaterChance) {
    ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{2, 1}));
    auto vc = load(375, 667);
    settle();
    for (int i = 0; i < 3; ++i) vc->LearnOpen();
    EXPECT_EQ(ads->ad->presentations, 3);
    EXPECT_EQ(ads->interstitialUnits.size(), 1u);
}

TEST_F(MainScreenTest, UnknownMenuTagDoesNothing) {
    ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{0, 1}));
    auto vc = load(375, 667);
    const auto screen = vc->view()->subviews();
    auto stray = create<UIButton>(CGRectMake(0, 0, 10, 10));
    stray->setTag(4);
    vc->touchBWithSender(*stray);
    stray->setTag(-1);
    vc->touchBWithSender(*stray);
    EXPECT_EQ(vc->view()->subviews(), screen);
}

// A tapped house ad opens what it names as the button does (the flash cards and the letter
// index with their ad chance), after the panels open over the main screen have closed.
TEST_F(MainScreenTest, ATappedAdOpensWhatItNamesAsItsButtonDoes) {
    auto random = std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{9, 9});
    ScopedRandomSource scripted(random);
    auto vc = load(375, 667);
    const struct {
        AdDestination destination;
        bool (*check)(const std::shared_ptr<UIView>&);
        std::optional<std::size_t> draws;  // as the button's opening draws
    } cases[] = {{AdDestination::FlashCards, &isA<flash>, 4},
                 {AdDestination::Test, &isA<lexivo::Test>, 2},
                 {AdDestination::Learn, &isA<Learn>, 2},
                 {AdDestination::Match, &isA<Match>, std::nullopt},
                 {AdDestination::Review, &isA<Review>, std::nullopt}};
    const std::size_t screen = vc->view()->subviews().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.destination));
        vc->matchOpen();  // something open over the main screen, as under a full-screen ad
        auto before = vc->view()->subviews().back();
        const std::size_t drawsBefore = random->draws();
        vc->openAdDestination(c.destination);
        EXPECT_TRUE(std::dynamic_pointer_cast<BaseC>(before)->isClosing());
        EXPECT_TRUE(c.check(vc->view()->subviews().back()));
        if (c.draws) {
            EXPECT_EQ(random->draws() - drawsBefore, *c.draws);
        }
        RunLoop::main().advance(1);  // the slides end
        EXPECT_EQ(vc->view()->subviews().size(), screen + 1) << "only what the ad named is open";
        vc->flashexit(*vc->MButtonA[0]);
    }
    EXPECT_FALSE(vc->SearchField->isEditing());
    vc->openAdDestination(AdDestination::Search);
    EXPECT_TRUE(vc->SearchField->isEditing());
    EXPECT_EQ(vc->view()->subviews().size(), screen);
}

// The whole way: the house-ad service's banner on the main screen, tapped.
TEST_F(MainScreenTest, TheMatchBannerTappedOpensTheMatchingGame) {
    ScopedRandomSource scripted(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{9, 9}));
    auto house = std::make_shared<HouseAdService>([] {
        return HouseAdCatalogue::parse(R"({"adUnits": {"test-banner-unit": {"format": "banner", "ads": [
            {"headline": "Race the clock", "background": "#83D39D", "foreground": "#FFFFFF", "opens": "match"}]}}})");
    });
    AdService::setSharedInstance(house);
    auto vc = load(375, 667);
    settle();
    tapCentreOf(*banner);
    EXPECT_TRUE(isA<Match>(vc->view()->subviews().back()));
}

// In a window the ads wait for the first frame: the screen is built without them, and the
// banner and the full-screen ad are asked for once the frame is shown.
TEST_F(MainScreenTest, TheAdsAreSetUpOnceTheFirstFrameIsShown) {
    FirstFrame::hold();
    auto vc = load(375, 667);
    EXPECT_TRUE(ads->calls.empty());
    EXPECT_FALSE(vc->MButtonA.empty()) << "the screen itself is built";
    FirstFrame::shown();
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"banner", "interstitial"}));
    EXPECT_EQ(ads->bannerRoots, std::vector<UIViewController*>{vc.get()});
}

}  // namespace
}  // namespace lexivo::testing
