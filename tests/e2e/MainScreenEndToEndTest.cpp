// The real lexivo binary on its main screen: the search answered on the console and in the
// labels, the first launch told apart from later ones in the same data folder, the banner at
// the bottom centre of every screen, the ad unit settings, and the interface description's
// faults stopping the program at start.
#include "tests/e2e/LexivoProcess.h"

#include <algorithm>

using lexivo::render::Canvas;
using lexivo::render::Pixel;
using namespace lexivo::e2e;

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> out, err;

    long count(const std::vector<std::string>& lines, const std::string& line) const {
        return std::count(lines.begin(), lines.end(), line);
    }
};

class MainScreenEndToEnd : public LexivoProcessTest {
protected:
    Outcome lexivo(const std::vector<std::string>& args, const std::string& env = "") {
        const ProcessResult run = runLexivo(args, env);
        return {run.status, splitLines(run.out), splitLines(run.err)};
    }

    // A resource folder like the real one whose interface description is `json`.
    std::string resourcesWithDescription(const std::string& json) {
        const fs::path resources = dir / "resources";
        fs::create_directories(resources);
        for (const auto& entry : fs::directory_iterator(LEXIVO_SOURCE_RESOURCES))
            if (entry.path().filename() != "main-interface.json")
                fs::create_symlink(entry.path(), resources / entry.path().filename());
        std::ofstream(resources / "main-interface.json") << json;
        return "LEXIVO_RESOURCE_DIR='" + resources.string() + "'";
    }
};

bool grey(Pixel p) { return p.r < 200 && std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12; }
bool white(Pixel p) { return p.r > 250 && p.g > 250 && p.b > 250; }
// The first banner house ad's green, #83D39D.
bool bannerGreen(Pixel p) { return std::abs(p.r - 131) < 6 && std::abs(p.g - 211) < 6 && std::abs(p.b - 157) < 6; }

bool anyIn(const Canvas& shot, double scale, double x, double y, double w, double h, bool (*kind)(Pixel)) {
    for (int py = int(y * scale); py < int((y + h) * scale); ++py)
        for (int px = int(x * scale); px < int((x + w) * scale); ++px)
            if (kind(shot.pixel(px, py))) return true;
    return false;
}

TEST_F(MainScreenEndToEnd, TypingHouseShowsHouseAndCasa) {
    write("type.txt",
          "tap 290 498\n"
          "key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
          "type house\n"
          "screenshot house.png\n");
    const Outcome run = lexivo({"--data-dir", "data", "--replay", "type.txt"});
    ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.err);
    EXPECT_EQ(run.out.front(), "height: 667.0");
    EXPECT_EQ(run.count(run.out, "Text will change to: Seac"), 1);
    EXPECT_EQ(run.count(run.out, "Text will change to: "), 1);
    EXPECT_EQ(run.count(run.out, "Text will change to: house"), 1);
    EXPECT_EQ(run.out.back(), "match house   house");
    // Both labels carry grey text: "house" on the left (47..187), "casa" on the right (177..317).
    const Canvas shot = png("house.png");
    EXPECT_TRUE(anyIn(shot, 2, 60, 535, 110, 36, grey)) << "left label";
    EXPECT_TRUE(anyIn(shot, 2, 200, 535, 110, 36, grey)) << "right label";
}

TEST_F(MainScreenEndToEnd, LaterLaunchesWithTheSameDataFolderAreNotTheFirst) {
    const Outcome first = lexivo({"--data-dir", "data", "--verbose", "--screenshot", "one.png"});
    ASSERT_EQ(first.status, 0) << ::testing::PrintToString(first.err);
    EXPECT_EQ(first.count(first.err, "első"), 1);
    EXPECT_EQ(first.count(first.err, "nem első"), 0);
    EXPECT_NE(readFile(dir / "data" / "preferences.json").find("isAppAlreadyLaunchedOnce"), std::string::npos);
    for (int launch = 2; launch <= 3; ++launch) {
        const Outcome later = lexivo({"--data-dir", "data", "--verbose", "--screenshot", "two.png"});
        ASSERT_EQ(later.status, 0);
        EXPECT_EQ(later.count(later.err, "nem első"), 1) << "launch " << launch;
        EXPECT_EQ(later.count(later.err, "első"), 0) << "launch " << launch;
    }
    // Another data folder is a fresh installation.
    const Outcome elsewhere = lexivo({"--data-dir", "other", "--verbose", "--screenshot", "three.png"});
    EXPECT_EQ(elsewhere.count(elsewhere.err, "első"), 1);
}

TEST_F(MainScreenEndToEnd, BannerSitsAtTheBottomCentreOfEveryScreen) {
    const struct {
        std::vector<std::string> screen;
        double width, height;
    } cases[] = {
        {{"--device", "phone"}, 375, 667},
        {{"--device", "phone-small"}, 320, 568},
        {{"--device", "phone-pro-max"}, 430, 932},
        {{"--device", "tablet"}, 768, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen[1]);
        auto args = c.screen;
        args.insert(args.end(), {"--scale", "1", "--data-dir", "data", "--screenshot", "shot.png"});
        ASSERT_EQ(lexivo(args).status, 0);
        const Canvas shot = png("shot.png");
        const double left = (c.width - 320) / 2;
        // Along its bottom edge, below its text: the ad's colour inside, white outside.
        EXPECT_TRUE(bannerGreen(shot.pixel(int(left + 2), int(c.height - 2))));
        EXPECT_TRUE(bannerGreen(shot.pixel(int(left + 317), int(c.height - 2))));
        EXPECT_TRUE(bannerGreen(shot.pixel(int(left + 160), int(c.height - 48))));
        if (left >= 3) {
            EXPECT_TRUE(white(shot.pixel(int(left - 3), int(c.height - 2))));
            EXPECT_TRUE(white(shot.pixel(int(left + 323), int(c.height - 2))));
        }
        EXPECT_TRUE(white(shot.pixel(int(c.width / 2), int(c.height - 53))));
    }
}

TEST_F(MainScreenEndToEnd, UnknownFullScreenAdUnitIsReportedOnceAndEveryChanceSaysNotReady) {
    // Open and close the flash cards 30 times: some openings draw the ad chance.
    std::string script;
    for (int i = 0; i < 30; ++i) script += "tap 117 263\nwait 0.1\ntap 187 632\nwait 0.4\n";
    write("flash.txt", script);
    const Outcome run =
        lexivo({"--data-dir", "data", "--replay", "flash.txt"}, "LEXIVO_INTERSTITIAL_AD_UNIT=no-such-unit");
    ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.err);
    const std::string failure =
        "Failed to load interstitial ad with error: The ad unit identifier \"no-such-unit\" is unknown to the "
        "house-ad service.";
    EXPECT_EQ(run.count(run.out, failure), 1);
    for (const auto& line : run.out)
        EXPECT_TRUE(line == "height: 667.0" || line == failure || line == "Ad wasn't ready") << line;
}

// Text from outside (a paste, an ad unit identifier from the environment, an argument) reaches
// the terminal with its control and bidi characters escaped; the quoted parts stay as they are.
TEST_F(MainScreenEndToEnd, OutsideTextReachesTheTerminalEscaped) {
    write("paste.txt",
          "tap 290 498\npaste \x1b[2J\a\xc2\x9b"
          "1m\u202Eevil\n");
    const Outcome run = lexivo({"--data-dir", "data", "--replay", "paste.txt"},
                               "LEXIVO_INTERSTITIAL_AD_UNIT=\"$(printf 'unit\\033[31m\\r')\"");
    ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.err);
    EXPECT_EQ(run.count(run.out, "Text will change to: Seach\\x1B[2J\\x07\\u009B1m\\u202Eevil"), 1)
        << ::testing::PrintToString(run.out);
    EXPECT_EQ(run.count(run.out,
                        "Failed to load interstitial ad with error: The ad unit identifier "
                        "\"unit\\x1B[31m\\r\" is unknown to the house-ad service."),
              1)
        << ::testing::PrintToString(run.out);

    const Outcome bad = lexivo({"--device", "\x1b]0;owned\a\u2028"});
    EXPECT_EQ(bad.status, 2);
    ASSERT_EQ(bad.err.size(), 1u) << ::testing::PrintToString(bad.err);
    EXPECT_NE(bad.err[0].find("\"\\x1B]0;owned\\x07\\u2028\""), std::string::npos) << bad.err[0];

    for (const auto& lines : {run.out, run.err, bad.out, bad.err})
        for (const auto& line : lines)
            EXPECT_EQ(line.find_first_of("\x1b\a\r"), std::string::npos) << ::testing::PrintToString(line);
}

TEST_F(MainScreenEndToEnd, AdUnitsComeFromTheDataFoldersSettingsFile) {
    fs::create_directories(dir / "data");
    write("data/ad-units.json", R"({"interstitialAdUnit": "lexivo-house/banner"})");
    const Outcome run = lexivo({"--data-dir", "data", "--screenshot", "shot.png"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count(run.out,
                        "Failed to load interstitial ad with error: The ad unit \"lexivo-house/banner\" "
                        "serves banner ads, not interstitial ads."),
              1);

    write("data/ad-units.json", "{ broken");
    const Outcome damaged = lexivo({"--data-dir", "data", "--screenshot", "shot.png"});
    ASSERT_EQ(damaged.status, 0);
    ASSERT_EQ(damaged.err.size(), 1u);
    EXPECT_NE(damaged.err[0].find("ignoring ad settings in"), std::string::npos) << damaged.err[0];
    // The deployment defaults serve: no load failure.
    EXPECT_EQ(damaged.out, std::vector<std::string>{"height: 667.0"});
}

TEST_F(MainScreenEndToEnd, FullScreenAdCoversTheScreenUntilItsCloseButtonIsTapped) {
    // Under LEXIVO_SEED=4 the replay's third and fourth random numbers (after the two of the
    // flash card's word) bring the one-in-five chance up.
    write("ad.txt",
          "tap 117 263\nwait 0.5\nscreenshot ad.png\n"      // FlashCards
          "tap 341 34\nwait 0.5\nscreenshot panel.png\n"    // the ad's close button, top right
          "tap 187 632\nwait 0.5\nscreenshot home.png\n");  // the panel's Done button
    const Outcome run = lexivo({"--data-dir", "data", "--replay", "ad.txt"}, "LEXIVO_SEED=4");
    ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.err);
    EXPECT_EQ(run.out, std::vector<std::string>{"height: 667.0"});
    const Canvas ad = png("ad.png"), panel = png("panel.png"), home = png("home.png");
    for (auto [x, y] : {std::pair{5.0, 300.0}, {187.0, 263.0}, {370.0, 660.0}, {187.0, 150.0}})
        EXPECT_TRUE(bannerGreen(ad.pixel(int(x * 2), int(y * 2)))) << x << ", " << y;
    EXPECT_FALSE(bannerGreen(ad.pixel(341 * 2, 34 * 2))) << "the close button";
    // Closed: the flash card panel (white, its green Next button below the card) is back, then the menu.
    EXPECT_TRUE(white(panel.pixel(5 * 2, 300 * 2)));
    const Pixel next = panel.pixel(110 * 2, 557 * 2);
    EXPECT_TRUE(next.g > next.r + 60 && !bannerGreen(next)) << "the Next button";
    EXPECT_FALSE(white(home.pixel(67 * 2, 213 * 2))) << "the FlashCards square";
}

TEST_F(MainScreenEndToEnd, DescriptionWithoutAnOutletStopsTheProgramAtStart) {
    const std::string banner =
        R"({"class": "BannerView", "outlet": "bannerView", "layout": {"width": 320, "centerX": 0, "height": 50, "bottom": 0}})";
    const std::string done =
        R"({"class": "UIButton", "outlet": "doneButton", "hidden": true, "action": "flashexit:", "layout": {"left": 15, "right": 15, "bottom": 60, "height": 50}})";
    const struct {
        std::string views;
        const char* names;
    } cases[] = {{banner, "outlet doneButton is not connected"}, {done, "outlet bannerView is not connected"}};
    for (const auto& c : cases) {
        const std::string env =
            resourcesWithDescription(R"({"initialViewController": "ViewController", "views": [)" + c.views + "]}");
        const Outcome run = lexivo({"--data-dir", "data", "--screenshot", "shot.png"}, env);
        EXPECT_EQ(run.status, 1);
        ASSERT_EQ(run.err.size(), 1u) << ::testing::PrintToString(run.err);
        EXPECT_NE(run.err[0].find(c.names), std::string::npos) << run.err[0];
        EXPECT_NE(run.err[0].find("main-interface.json"), std::string::npos) << run.err[0];
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(fs::exists(dir / "shot.png"));
        fs::remove_all(dir / "resources");
    }
}

}  // namespace
