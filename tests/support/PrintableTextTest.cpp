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
        {"\xc2\x9b"
         "31m",
         "\\u009B31m"},            // the one-character CSI
        {"\xc2\xa0", "\xc2\xa0"},  // no-break space is text
        {"back\\slash", "back\\\\slash"},
        {"\xc2", "\xc2"},  // a cut sequence passes as it is
        // Bidi controls reorder what the terminal shows; the separators break its lines.
        {"abc\u202Egnp.exe", "abc\\u202Egnp.exe"},
        {"\u202A\u202B\u202C\u202D", "\\u202A\\u202B\\u202C\\u202D"},
        {"\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
        {"\u200E\u200F\u061C", "\\u200E\\u200F\\u061C"},
        {"one\u2028two\u2029three", "one\\u2028two\\u2029three"},
        {"\u2027\u2030\u200D\u05D0", "\u2027\u2030\u200D\u05D0"},  // their neighbours are text
        {"\xe2\x80", "\xe2\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeControls(c.in), c.out) << c.out;
}

// JSON keeps its own escapes (a backslash, \n) and its text; only what JSON writers pass raw and
// a terminal obeys becomes a \u escape, which a JSON reader turns back into the same character.
TEST(PrintableText, InvisiblesInJsonBecomeJsonEscapes) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {R"({"english": "m\u00e1s\n\\"})", R"({"english": "m\u00e1s\n\\"})"},
        {"{\"w\": \"abc\u202Egnp\"}", R"({"w": "abc\u202Egnp"})"},
        {"[\"\xc2\x9b"
         "31m\", \"\u2028\"]",
         R"(["\u009B31m", "\u2028"])"},
        {"\"se\u00f1or \U0001F600\"", "\"se\u00f1or \U0001F600\""},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeInvisiblesInJson(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace lexivo
