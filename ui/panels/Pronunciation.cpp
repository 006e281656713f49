#include "ui/panels/Pronunciation.h"

#include "speech/Speaker.h"

namespace lexivo {

speech::Voice spanishVoice() { return speech::Voice::Spanish; }

void speakSpanish(std::string_view word) { speech::speaker().speak(word, spanishVoice()); }

void speakEnglish(std::string_view word) { speech::speaker().speak(word, speech::Voice::English); }

}  // namespace lexivo
