#pragma once
// Text from outside (a query, a script line) echoed to a terminal must not drive it: an ESC
// starts a control sequence, a BEL rings, a NUL or a carriage return hides what came before,
// a right-to-left override shows the rest of the line backwards.

#include <string>
#include <string_view>

namespace lexivo {

// `utf8` with every control character escaped: \t \n \r as such, the other C0 controls and
// DEL as \xHH, the C1 controls (U+0080..U+009F, which some terminals obey), the bidi controls
// (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069, which reorder what is shown) and
// the line and paragraph separators U+2028, U+2029 as \uXXXX, and the backslash itself doubled,
// so that the escapes cannot be mistaken for text. Everything else, invalid UTF-8 bytes
// included, is passed on unchanged. Every line the program writes to a terminal or the log
// goes through here (see Diagnostics).
std::string escapeControls(std::string_view utf8);

// A JSON text with the characters above that JSON writers pass through raw (the C1 controls,
// the bidi controls and the line and paragraph separators) written as \uXXXX escapes, which
// read back as the same characters. Meant for JSON whose C0 controls are escaped already (as
// every JSON writer does); the rest is passed on unchanged.
std::string escapeInvisiblesInJson(std::string_view json);

}  // namespace lexivo
