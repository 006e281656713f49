#pragma once
// The keys the toolkit reacts to besides text input (which arrives as UTF-8 text), and their
// names as the replay script writes them ("backspace", "pageup", "n").

#include <optional>
#include <string>
#include <string_view>

namespace lexivo {

enum class Key {
    Backspace,
    Return,
    Escape,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Delete,
    Space,
    Tab,
    // The letter keys, whatever the case or layout makes them type.
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    // The digit keys 0 to 9, and the key that types a slash.
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Slash,
    // The keys that type a comma and a plus sign (the plus-and-equals key), and Ctrl+Z.
    Comma,
    Plus,
    Undo
};

// The key of a letter a to z (either case), or nothing for any other character.
std::optional<Key> letterKey(char letter);
// The lower-case letter of a letter key, or nothing for the other keys.
std::optional<char> keyLetter(Key key);
// The key of a digit 0 to 9, or nothing for any other character.
std::optional<Key> digitKey(char digit);
// The value 0 to 9 of a digit key, or nothing for the other keys.
std::optional<int> keyDigit(Key key);

// The key with this name: "backspace", "return", "escape", "left", "right", "up", "down",
// "pageup", "pagedown", "home", "end", "delete", "space", "tab", "slash", "comma", "plus",
// "undo", one letter "a" to "z" or one digit "0" to "9".
std::optional<Key> keyNamed(std::string_view name);
// Those names for a message: "backspace, return, ..., slash, a letter a to z or a digit 0 to 9".
std::string keyNames();

}  // namespace lexivo
