#pragma once
// The few Unicode operations the catalogue and the search need, all done by ICU:
// strict UTF-8 decoding, counting user-perceived characters (extended grapheme clusters),
// the full lower-case mapping of the root locale, NFC and canonical equivalence.
// An ICU failure (out of memory, missing data, text too long for ICU) throws
// UnicodeText::Failure, which stays in this folder: callers elsewhere run their text work in
// UnicodeText::attempt() and get an Expected with the failure's reason.
//
//     Expected<std::string> key = UnicodeText::attempt([&] { return UnicodeText::folded(text); });
//     if (!key) return failure("cannot look the word up: " + key.error().message);

#include <unicode/unistr.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "support/Expected.h"

namespace lexivo {

class UnicodeText {
public:
    UnicodeText() = delete;

    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Runs `work` (calls of these helpers) and gives its value, or the ICU failure that
    // stopped it. Only Failure is caught: any other exception is no text problem.
    template <class Work>
    static auto attempt(Work&& work) -> Expected<std::invoke_result_t<Work>> {
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
                std::forward<Work>(work)();
                return {};
            } else {
                return std::forward<Work>(work)();
            }
        } catch (const Failure& icu) {
            return failure(icu.what());
        }
    }

    // While one lives, every ICU call of this thread fails as if memory had run out: how tests
    // reach the callers' handling of a failure that real text never causes.
    class FailingForTest {
    public:
        FailingForTest();
        ~FailingForTest();
        FailingForTest(const FailingForTest&) = delete;
        FailingForTest& operator=(const FailingForTest&) = delete;

    private:
        bool before_;
    };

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
    // Never fails: when ICU cannot find the boundary, the code point's start is given.
    static std::size_t boundaryAtOrBefore(std::string_view utf8, std::size_t offset);

    // Full Unicode lower-case mapping without a locale (the root locale): "İ" -> "i̇",
    // and "I" -> "i" whatever the process locale is.
    static icu::UnicodeString lowered(const icu::UnicodeString& text);

    static icu::UnicodeString nfc(const icu::UnicodeString& text);
    static bool isNfc(const icu::UnicodeString& text);

    // True when the two texts are canonically equivalent (equal after normalisation).
    static bool canonicallyEqual(const icu::UnicodeString& a, const icu::UnicodeString& b);

    // Lower case and NFC: the form words are compared in. Text that is not UTF-8 is kept as it is.
    static std::string folded(std::string_view utf8);
};

}  // namespace lexivo
