#pragma once
// One thing to say: a text and the voice to say it with, and the rules that keep any text a
// learner or a script hands over to a bounded job for the synthesiser.

#include "speech/Voice.h"
#include "support/Expected.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lexivo::speech {

struct Utterance {
    std::string text;
    Voice voice = Voice::Spanish;

    bool operator==(const Utterance&) const = default;
};

// The longest text spoken, in bytes; longer text is cut at a character boundary. A word or a
// phrase of the catalogue is far shorter; a pasted page is not read out for minutes.
inline constexpr std::size_t kMaximumTextBytes = 1000;
// The longest audio kept of one utterance, in seconds; synthesis stops there.
inline constexpr double kMaximumSeconds = 60;

// The text made ready for the synthesiser (surrounding white space trimmed, cut to
// kMaximumTextBytes), or the reason it cannot be spoken: empty, not valid UTF-8, or holding a
// character of a script the voices do not speak (Latin, and the marks, digits and punctuation
// all scripts share, are spoken).
Expected<std::string> speakableText(std::string_view text);

}  // namespace lexivo::speech
