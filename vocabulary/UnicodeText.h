#pragma once
// The few Unicode operations the catalogue and the search need, all done by ICU:
// strict UTF-8 decoding, counting user-perceived characters (extended grapheme clusters),
// the full lower-case mapping of the root locale, NFC and canonical equivalence.
// ICU failures (out of memory, missing data) are reported as std::runtime_error.

#include <unicode/unistr.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lexivo {

class UnicodeText {
public:
    UnicodeText() = delete;

    // The text decoded from UTF-8, or nothing when it is not well-formed UTF-8.
    static std::optional<icu::UnicodeString> fromUtf8(std::string_view utf8);
    static bool isValidUtf8(std::string_view utf8);
    static std::string toUtf8(const icu::UnicodeString& text);
    // For showing text that may be ill-formed: each bad sequence becomes U+FFFD.
    static std::string repairedUtf8(std::string_view utf8);

    // Number of user-perceived characters: "á" is one whether precomposed or decomposed.
    static std::size_t characterCount(const icu::UnicodeString& text);

    // The first `count` user-perceived characters, or nothing when the text has fewer.
    static std::optional<icu::UnicodeString> firstCharacters(const icu::UnicodeString& text, std::size_t count);

    // The byte offset of the last character boundary at or before `offset` in well-formed
    // UTF-8: where text may be cut, or where its last character starts (offset size - 1).
    static std::size_t boundaryAtOrBefore(std::string_view utf8, std::size_t offset);

    // Full Unicode lower-case mapping without a locale (the root locale): "İ" -> "i̇",
    // and "I" -> "i" whatever the process locale is.
    static icu::UnicodeString lowered(const icu::UnicodeString& text);

    static icu::UnicodeString nfc(const icu::UnicodeString& text);
    static bool isNfc(const icu::UnicodeString& text);

    // True when the two texts are canonically equivalent (equal after normalisation).
    static bool canonicallyEqual(const icu::UnicodeString& a, const icu::UnicodeString& b);
};

}  // namespace lexivo
