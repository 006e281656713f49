#pragma once
// The voices the program speaks with, and their eSpeak NG names: Spanish of Spain ("es", the
// default), Latin American Spanish ("es-419") and American English ("en-us").

#include <optional>
#include <string>
#include <string_view>

namespace lexivo::speech {

enum class Voice { Spanish, LatinAmericanSpanish, English };

// The eSpeak NG name of the voice.
std::string_view voiceName(Voice voice);
// The voice with this eSpeak NG name, or nothing for any other name.
std::optional<Voice> voiceNamed(std::string_view name);
// Every name voiceNamed accepts, for a message: "es, es-419 or en-us".
std::string voiceNames();

}  // namespace lexivo::speech
