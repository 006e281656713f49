/*
 * Replaces characters that act on a terminal, or cannot be seen, with visible ASCII escapes. Both
 * public functions walk the bytes and decode a code point only at a possible lead byte, sharing
 * one decoder and one test. They differ in the result: one keeps JSON that parses to the same
 * values, the other makes a single line for display.
 */
#include "support/PrintableText.h"

#include <cstdio>

namespace lexivo {
namespace {

// The code point of a two- or three-byte UTF-8 sequence at `text[i]`, or 0.
char32_t codePointAt(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    // The bound is tested before the byte is read, so a sequence cut off by the end of the text
    // stays inside it.
    const auto continuation = [&](std::size_t k) { return i + k < text.size() && (byte(k) & 0xC0) == 0x80; };
    if ((byte(0) & 0xE0) == 0xC0 && continuation(1)) {
        length = 2;
        return static_cast<char32_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
    }
    if ((byte(0) & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        length = 3;
        // For example E2 80 AE gives 0x2000 | 0 | 0x2E = 0x202E, a bidi override.
        return static_cast<char32_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
    }
    // The caller's length stays 1 here. Four-byte sequences end here too, as none of the
    // characters looked for lies that high.
    return 0;
}

// The C1 controls, which some terminals obey, and the characters that change how a terminal
// lays the line out: the bidi controls (marks, embeddings, overrides, isolates) and the line
// and paragraph separators.
bool isInvisibleControl(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string escapeInvisiblesInJson(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        std::size_t length = 1;
        const auto byte = static_cast<unsigned char>(json[i]);
        if (const char32_t c = byte >= 0xC0 ? codePointAt(json, i, length) : 0; isInvisibleControl(c)) {
            // Three bytes decode to FFFF at most, so the escape is six characters and its final
            // zero fits.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
            // The loop's own increment steps over the sequence's last byte.
            i += length - 1;
        } else {
            out += json[i];
        }
    }
    return out;
}

std::string escapeControls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        char escaped[8];
        std::size_t length = 1;
        // Doubled so that escapes stay unambiguous: a typed backslash and n come out with two
        // backslashes, a real newline with one.
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else if (const char32_t c = byte >= 0xC0 ? codePointAt(utf8, i, length) : 0; isInvisibleControl(c)) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
            i += length - 1;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

}  // namespace lexivo
