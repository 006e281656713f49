#pragma once
// The keys the toolkit reacts to besides text input (which arrives as UTF-8 text), and their
// names as the replay script writes them ("backspace", "pageup", "n").

#include <optional>
#include <string>
#include <string_view>

namespace lexivo {

enum class Key {
    Backspace, Return, Escape, Left, Right, Up, Down, PageUp, PageDown, Home, End, Delete, Space, Tab,
    // The letter keys, whatever the case or layout makes them type.
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z
};

// The key of a letter a to z (either case), or nothing for any other character.
std::optional<Key> letterKey(char letter);
// The lower-case letter of a letter key, or nothing for the other keys.
std::optional<char> keyLetter(Key key);

// The key with this name: "backspace", "return", "escape", "left", "right", "up", "down",
// "pageup", "pagedown", "home", "end", "delete", "space", "tab", or one letter "a" to "z".
std::optional<Key> keyNamed(std::string_view name);
// Those names for a message: "backspace, return, ..., tab, or a letter a to z".
std::string keyNames();

}  // namespace lexivo
