// The storm's scripts: every line is one the replay reader takes, the same seed gives the same
// script, and a script of some length reaches every kind of command and every screen's controls.

#include "tools/storm/StormScript.h"
#include "ui/platform/ReplayScript.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lexivo::storm {
namespace {

// Gives the replay parser the single text it takes. Each line gets its own newline, the last one
// too, so the parser's command count can be held against the number of lines generated.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + '\n';
    return text;
}

TEST(StormScript, EveryLineIsAValidReplayCommandOnEveryScreenSize) {
    const Screen screens[] = {{375, 667}, {320, 568}, {768, 1024}, {430, 932}};
    for (const auto& screen : screens) {
        const auto lines = stormScript(screen, 7, 3000, "shots");
        ASSERT_EQ(lines.size(), 3000u);
        const auto script = platform::ReplayScript::parse(joined(lines));
        // An equal count shows that no line was dropped or split: 3000 lines in, 3000 commands
        // out.
        ASSERT_EQ(script.commands().size(), 3000u) << screen.width << "x" << screen.height;
        std::set<platform::ReplayCommand::Kind> kinds;
        for (const auto& command : script.commands()) kinds.insert(command.kind);
        EXPECT_EQ(kinds.size(), 7u) << "tap, drag, type, key, paste, wait and screenshot all come up";
    }
}

TEST(StormScript, TheSameSeedGivesTheSameScriptAndAnotherSeedAnother) {
    EXPECT_EQ(stormScript({375, 667}, 11, 200), stormScript({375, 667}, 11, 200));
    // The seed alone differs here, 11 against 12, so a generator that ignored it would fail.
    EXPECT_NE(stormScript({375, 667}, 11, 200), stormScript({375, 667}, 12, 200));
}

TEST(StormScript, HotSpotsLieOnTheScreenAndIncludeTheMenuAndTheAdClose) {
    const Screen phone{375, 667};
    const auto spots = hotSpots(phone);
    // Both edges count as on the screen: x may be 0 or 375. An empty list would pass this loop and
    // fail at the named spots below.
    for (const auto& p : spots) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, phone.width);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, phone.height);
    }
    auto has = [&](double x, double y) {
        // Coordinates are compared exactly, without a tolerance, so a spot at 117.5 would not
        // count as 117.
        for (const auto& p : spots)
            if (p.x == x && p.y == y) return true;
        return false;
    };
    EXPECT_TRUE(has(117, 263)) << "the FlashCards square";
    EXPECT_TRUE(has(187, 498)) << "the search field";
    EXPECT_TRUE(has(345, 30)) << "the ad's close button";
}

}  // namespace
}  // namespace lexivo::storm
