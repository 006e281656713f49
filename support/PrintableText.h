#pragma once
// Text from outside (a query, a script line) echoed to a terminal must not drive it: an ESC
// starts a control sequence, a BEL rings, a NUL or a carriage return hides what came before.

#include <string>
#include <string_view>

namespace lexivo {

// `utf8` with every control character escaped: \t \n \r as such, the other C0 controls and
// DEL as \xHH, the C1 controls (U+0080..U+009F, which some terminals obey) as \u0080..\u009F,
// and the backslash itself as \\ so that the escapes cannot be mistaken for text. Everything
// else, invalid UTF-8 bytes included, is passed on unchanged.
std::string escapeControls(std::string_view utf8);

}  // namespace lexivo
