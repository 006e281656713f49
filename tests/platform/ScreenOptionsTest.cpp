/*
 * Runs command line arguments through the screen options and checks the geometry or the error that
 * comes out. resolveArgs takes the path a program would: the options are added to a CLI11 parser,
 * the parser fills them in, and resolve() turns them into a ScreenGeometry. Refused values must
 * surface as ScreenOptionError with a message of one line.
 */
#include "ui/platform/ScreenOptions.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <vector>

using lexivo::platform::ScreenGeometry;
using lexivo::platform::ScreenOptionError;
using lexivo::platform::ScreenOptions;

namespace {

// The order matters: addTo must come before the parse so that the names are known, and resolve()
// after it so that there are values to read. Each call uses a new parser and new options, so no
// case sees another's arguments.
ScreenGeometry resolveArgs(std::vector<std::string> args) {
    CLI::App app;
    ScreenOptions options;
    options.addTo(app);
    std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
    app.parse(args);
    return options.resolve();
}

}  // namespace

TEST(ScreenOptions, DevicesAndSizes) {
    struct Case {
        std::vector<std::string> args;
        double width, height;
    };
    // No arguments at all give the same screen as "phone". A size may have fractions, and its
    // separator may be a capital X.
    const Case cases[] = {
        {{}, 375, 667},
        {{"--device", "phone"}, 375, 667},
        {{"--device", "phone-small"}, 320, 568},
        {{"--device", "phone-notch"}, 375, 812},
        {{"--device", "phone-max"}, 414, 896},
        {{"--device", "phone-pro-max"}, 430, 932},
        {{"--device", "tablet"}, 768, 1024},
        {{"--size", "414.5x700"}, 414.5, 700},
        {{"--size", "320X480"}, 320, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "defaults" : c.args[1]);
        const auto g = resolveArgs(c.args);
        EXPECT_DOUBLE_EQ(g.width, c.width);
        EXPECT_DOUBLE_EQ(g.height, c.height);
        // A scale that was not asked for stays unset instead of turning into a number, so the code
        // that draws can choose one.
        EXPECT_FALSE(g.scale.has_value());
    }
}

TEST(ScreenOptions, Scale) {
    EXPECT_DOUBLE_EQ(*resolveArgs({"--scale", "2"}).scale, 2.0);
    EXPECT_DOUBLE_EQ(*resolveArgs({"--device", "tablet", "--scale", "1.5"}).scale, 1.5);
}

TEST(ScreenOptions, BadValuesGiveOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The last case passes the size check in points and fails only on the product: 8000 x 3 is
    // 24000 pixels on a side.
    const Case cases[] = {
        {{"--device", "phablet"}, "unknown device \"phablet\""},
        {{"--device", "Phone"}, "unknown device"},
        {{"--device", ""}, "unknown device \"\""},  // given empty is not the default
        {{"--size", ""}, "not WxH"},
        {{"--scale", ""}, "--scale"},
        {{"--size", "375"}, "not WxH"},
        {{"--size", "375x"}, "not WxH"},
        {{"--size", "x667"}, "not WxH"},
        {{"--size", "375x667x2"}, "not WxH"},
        {{"--size", "wide x tall"}, "not WxH"},
        {{"--size", "0x667"}, "between 1 and"},
        {{"--size", "-375x667"}, "between 1 and"},
        {{"--size", "100000x667"}, "between 1 and"},
        // Below the smallest phone (320 x 480 points) the screens would overlap.
        {{"--size", "100x100"}, "smaller than the smallest screen"},
        {{"--size", "319.5x568"}, "smaller than the smallest screen"},
        {{"--size", "320x479"}, "smaller than the smallest screen"},
        {{"--device", "phone", "--size", "375x667"}, "not both"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "-2"}, "--scale"},
        {{"--scale", "two"}, "--scale"},
        {{"--scale", "inf"}, "--scale"},
        {{"--scale", "100"}, "--scale"},
        {{"--scale", "0.0001"}, "between 0.1 and 8"},  // a picture of no pixels
        {{"--scale", "1e-300"}, "between 0.1 and 8"},
        {{"--size", "4000x8000", "--scale", "3"}, "pixels on a side"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        try {
            resolveArgs(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const ScreenOptionError& e) {
            // Only ScreenOptionError is caught, so a value such as "two" has to get through CLI11
            // and be refused by the options; an error of the parser's own would fail the test.
            const std::string message = e.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
}

TEST(ScreenOptions, UnknownDeviceMessageListsTheKnownOnes) {
    try {
        resolveArgs({"--device", "watch"});
        FAIL();
    } catch (const ScreenOptionError& e) {
        // One name from the device table stands for the list.
        EXPECT_NE(std::string(e.what()).find("phone-pro-max"), std::string::npos);
    }
}
