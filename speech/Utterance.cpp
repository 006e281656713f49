#include "speech/Utterance.h"

#include "vocabulary/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <cstdio>
#include <optional>

namespace lexivo::speech {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The longest prefix of valid UTF-8 `text` with at most `limit` bytes that ends between two
// characters (never inside one's continuation bytes).
std::string_view cutAtCharacter(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The voices speak Spanish and English. A character of another script (or none: unassigned code
// points) sends eSpeak NG down its language-switching paths, where some code points of the Greek
// block make it read freed memory; such text is refused rather than handed over. The Greek
// blocks are refused whole: their tonos and dialytika marks (U+0384, U+0385, U+1FED...) are of
// the common script and lead eSpeak NG there too.
bool sayable(UChar32 c) {
    const UBlockCode block = ublock_getCode(c);
    if (block == UBLOCK_GREEK || block == UBLOCK_GREEK_EXTENDED) return false;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    if (U_FAILURE(status)) return false;
    return script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
}

std::optional<std::string> unsayableCharacter(std::string_view text) {
    const auto decoded = UnicodeText::fromUtf8(text);
    if (!decoded) return std::nullopt;
    for (int32_t i = 0; i < decoded->length();) {
        const UChar32 c = decoded->char32At(i);
        if (!sayable(c)) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
            return std::string(name);
        }
        i += U16_LENGTH(c);
    }
    return std::nullopt;
}

}  // namespace

Expected<std::string> speakableText(std::string_view text) {
    const Expected<bool> valid = UnicodeText::attempt([&] { return UnicodeText::isValidUtf8(text); });
    if (!valid) return failure("the text could not be read: " + valid.error().message);
    if (!*valid) return failure("the text is not valid UTF-8");
    const auto words = trimmed(text);
    if (words.empty()) return failure("there is no text to say");
    const auto kept = cutAtCharacter(words, kMaximumTextBytes);
    const auto character = UnicodeText::attempt([&] { return unsayableCharacter(kept); });
    if (!character) return failure("the text could not be read: " + character.error().message);
    if (*character) return failure("the text has a character the voices cannot say (" + **character + ")");
    return std::string(kept);
}

}  // namespace lexivo::speech
