#pragma once
// The keys the toolkit reacts to besides text input (which arrives as UTF-8 text).

namespace lexivo {

enum class Key { Backspace, Return, Escape, Left, Right };

}  // namespace lexivo
