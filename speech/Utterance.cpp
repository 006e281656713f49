#include "speech/Utterance.h"

#include "vocabulary/UnicodeText.h"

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

}  // namespace

std::variant<std::string, TextProblem> speakableText(std::string_view text) {
    if (!UnicodeText::isValidUtf8(text)) return TextProblem{"the text is not valid UTF-8"};
    const auto words = trimmed(text);
    if (words.empty()) return TextProblem{"there is no text to say"};
    return std::string(cutAtCharacter(words, kMaximumTextBytes));
}

}  // namespace lexivo::speech
