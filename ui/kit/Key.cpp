/*
 * Translates between keys, characters and script names: letters and digits by arithmetic on the
 * enum's values, the other keys through a table. A to Z and Digit0 to Digit9 must therefore stay
 * unbroken runs in Key.
 */
#include "ui/kit/Key.h"

#include <array>
#include <string>
#include <utility>

namespace lexivo {
namespace {

// The size must match the entries: a larger one would add an empty name standing for Backspace,
// the enum's zero value.
constexpr std::array<std::pair<std::string_view, Key>, 18> kNamedKeys = {{
    {"backspace", Key::Backspace},
    {"return", Key::Return},
    {"escape", Key::Escape},
    {"left", Key::Left},
    {"right", Key::Right},
    {"up", Key::Up},
    {"down", Key::Down},
    {"pageup", Key::PageUp},
    {"pagedown", Key::PageDown},
    {"home", Key::Home},
    {"end", Key::End},
    {"delete", Key::Delete},
    {"space", Key::Space},
    {"tab", Key::Tab},
    {"slash", Key::Slash},
    {"comma", Key::Comma},
    {"plus", Key::Plus},
    {"undo", Key::Undo},
}};

}  // namespace

std::optional<Key> letterKey(char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return std::nullopt;
    return static_cast<Key>(static_cast<int>(Key::A) + (letter - 'a'));
}

std::optional<char> keyLetter(Key key) {
    const int offset = static_cast<int>(key) - static_cast<int>(Key::A);
    // Key::C lies 2 past Key::A and gives 'c'; Digit0 lies 26 past it and is refused, as is Tab at
    // -1.
    if (offset < 0 || offset > 25) return std::nullopt;
    return static_cast<char>('a' + offset);
}

std::optional<Key> digitKey(char digit) {
    if (digit < '0' || digit > '9') return std::nullopt;
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (digit - '0'));
}

std::optional<int> keyDigit(Key key) {
    const int offset = static_cast<int>(key) - static_cast<int>(Key::Digit0);
    if (offset < 0 || offset > 9) return std::nullopt;
    return offset;
}

std::string keyNames() {
    std::string names;
    for (const auto& [keyName, key] : kNamedKeys) {
        names += keyName;
        names += ", ";
    }
    // Drops the last ", "; this needs a table with at least one entry.
    names.resize(names.size() - 2);
    names += ", a letter a to z or a digit 0 to 9";
    return names;
}

std::optional<Key> keyNamed(std::string_view name) {
    for (const auto& [keyName, key] : kNamedKeys)
        if (name == keyName) return key;
    // Capitals are refused here, although letterKey() would take them: "n" names a key, "N" falls
    // through to digitKey() and gives nothing.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return letterKey(name[0]);
    if (name.size() == 1) return digitKey(name[0]);
    return std::nullopt;
}

}  // namespace lexivo
