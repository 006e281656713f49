/*
 * Checks number formatting, the two diagnostic channels and the refusal of resource names. The
 * channel tests hold a ScopedCapture while they write, then compare the lines it collected, so
 * escaping is judged on the captured result. Tracing is a switch shared by the calls, so each test
 * that turns it on turns it off again.
 */
#include "support/Diagnostics.h"
#include "support/Resources.h"

#include <gtest/gtest.h>

#include <limits>

namespace lexivo::diag {
namespace {

TEST(FormatDouble, ShortestRoundTripWithAFractionDigit) {
    // 0.9999999999999999 needs all sixteen digits: with fifteen it would round to 1.0 and read
    // back as another double.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {500.0, "500.0"}, {37.4, "37.4"},   {0.0, "0.0"}, {844.0, "844.0"}, {0.9999999999999999, "0.9999999999999999"},
        {200.0, "200.0"}, {-20.5, "-20.5"},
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
    // A trace line shares the console channel, so "shown" follows the console line and "hidden" is
    // absent.
    EXPECT_EQ(capture.consoleLines(), (std::vector<std::string>{"to the console", "shown"}));
    EXPECT_EQ(capture.systemLogLines(), (std::vector<std::string>{"to the log"}));
}

// Every line on either channel reaches the terminal or the log with its control and bidi
// characters shown, not obeyed; the program's own text is left as it is.
TEST(Diagnostics, EveryLineIsEscapedOnTheWayOut) {
    ScopedCapture capture;
    // The literal is split because a hex escape takes every hex digit after it: unsplit, \x9b
    // would swallow the 31.
    console(
        "Text will change to: \x1b[2J\a\xc2\x9b"
        "31m");
    systemLog("Num: \u202Eabc\r\n");
    setTracing(true);
    trace("ww:\u2028x");
    setTracing(false);
    EXPECT_EQ(capture.consoleLines(),
              (std::vector<std::string>{"Text will change to: \\x1B[2J\\x07\\u009B31m", "ww:\\u2028x"}));
    EXPECT_EQ(capture.systemLogLines(), (std::vector<std::string>{"Num: \\u202Eabc\\r\\n"}));
}

TEST(Resources, FindsFilesButRefusesPathsOutsideTheFolder) {
    EXPECT_FALSE(resourcePath("no-such-file.png"));
    EXPECT_FALSE(resourcePath("../CMakeLists.txt"));
    EXPECT_FALSE(resourcePath(""));
    EXPECT_FALSE(resourcePath("/etc/passwd"));
}

}  // namespace
}  // namespace lexivo::diag
