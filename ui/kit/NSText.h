#pragma once
// How a line of text sits in its box: the alignment and what happens when it is too long.

namespace lexivo {

enum class NSTextAlignment { Left, Center, Right, Natural };
enum class NSLineBreakMode { TruncatingTail, TruncatingMiddle, TruncatingHead, Clipping };

}  // namespace lexivo
