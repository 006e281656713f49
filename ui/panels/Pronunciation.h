#pragma once
// How the screens have a word said: Spanish words with the learner's Spanish voice, English
// words with the English one, through the program's speaker (which returns at once).

#include "speech/Voice.h"

#include <string_view>

namespace lexivo {

// The voice for Spanish words.
speech::Voice spanishVoice();

void speakSpanish(std::string_view word);
void speakEnglish(std::string_view word);

}  // namespace lexivo
