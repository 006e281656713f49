/*
 * Turns the stored speech preferences into settings, and holds one settings object for the whole
 * process. The speaking function for Spanish reads the voice from that object at each call, so a
 * changed voice applies from the next word on.
 */
#include "ui/panels/Pronunciation.h"

#include "speech/Speaker.h"
#include "storage/NSUserDefaults.h"
#include "support/Diagnostics.h"

namespace lexivo {

SpeechSettings SpeechSettings::fromDefaults(NSUserDefaults& defaults) {
    SpeechSettings settings;
    settings.speakOnFlip = defaults.boolForKey(kSpeakOnFlipKey);
    settings.speakTypedAnswers = defaults.boolForKey(kSpeakTypedAnswersKey);
    const auto voice = defaults.stringForKey(kSpanishVoiceKey);
    // An absent preference takes neither branch: the default voice stays and nothing is logged.
    if (voice == "es-419") {
        settings.spanishVoice = speech::Voice::LatinAmericanSpanish;
    } else if (voice && *voice != "es") {
        diag::systemLog(std::string("Preference ") + kSpanishVoiceKey + " \"" + *voice +
                        "\" is neither es nor es-419; es is used");
    }
    return settings;
}

SpeechSettings& speechSettings() {
    static SpeechSettings settings;
    return settings;
}

void speakSpanish(std::string_view word) { speech::speaker().speak(word, speechSettings().spanishVoice); }

void speakEnglish(std::string_view word) { speech::speaker().speak(word, speech::Voice::English); }

}  // namespace lexivo
