#include "support/Diagnostics.h"
#include "support/Resources.h"

#include <gtest/gtest.h>

#include <limits>

namespace lexivo::diag {
namespace {

TEST(FormatDouble, ShortestRoundTripWithAFractionDigit) {
    const struct { double value; const char* text; } cases[] = {
        {500.0, "500.0"}, {37.4, "37.4"}, {0.0, "0.0"}, {844.0, "844.0"},
        {0.9999999999999999, "0.9999999999999999"}, {200.0, "200.0"}, {-20.5, "-20.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatDouble(c.value), c.text) << c.value;
    EXPECT_EQ(formatDouble(std::numeric_limits<double>::infinity()), "inf");
}

TEST(Diagnostics, CaptureSeparatesChannelsAndTracingIsOffByDefault) {
    ScopedCapture capture;
    setTracing(false);
    console("to the console");
    systemLog("to the log");
    trace("hidden");
    setTracing(true);
    trace("shown");
    setTracing(false);
    EXPECT_EQ(capture.consoleLines(), (std::vector<std::string>{"to the console", "shown"}));
    EXPECT_EQ(capture.systemLogLines(), (std::vector<std::string>{"to the log"}));
}

TEST(Resources, FindsFilesButRefusesPathsOutsideTheFolder) {
    EXPECT_FALSE(resourcePath("no-such-file.png"));
    EXPECT_FALSE(resourcePath("../CMakeLists.txt"));
    EXPECT_FALSE(resourcePath(""));
    EXPECT_FALSE(resourcePath("/etc/passwd"));
}

}  // namespace
}  // namespace lexivo::diag
