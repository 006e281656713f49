#include "support/PrintableText.h"

#include <gtest/gtest.h>

namespace lexivo {
namespace {

TEST(EscapeControls, ControlCharactersAreShownNotObeyed) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"house", "house"},
        {"m\u00e1s \u00f1 \U0001F600", "m\u00e1s \u00f1 \U0001F600"},
        {"\x1b[2Jgone", "\\x1B[2Jgone"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"bell\a\x7f", "bell\\x07\\x7F"},
        {"tab\there\r\nline", "tab\\there\\r\\nline"},
        {"\xc2\x9b" "31m", "\\u009B31m"},  // the one-character CSI
        {"\xc2\xa0", "\xc2\xa0"},           // no-break space is text
        {"back\\slash", "back\\\\slash"},
        {"\xc2", "\xc2"},                   // a cut sequence passes as it is
    };
    for (const auto& c : cases) EXPECT_EQ(escapeControls(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace lexivo
