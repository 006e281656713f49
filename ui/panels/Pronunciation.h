#pragma once
// How the screens have a word said: Spanish words with the learner's Spanish voice, English
// words with the English one, through the program's speaker (which returns at once), and the
// learner's speech preferences.

#include "speech/Voice.h"

#include <string_view>

namespace lexivo {

class NSUserDefaults;

struct SpeechSettings {
    static constexpr const char* kSpeakOnFlipKey = "speakOnFlip";
    static constexpr const char* kSpanishVoiceKey = "spanishVoice";
    static constexpr const char* kSpeakTypedAnswersKey = "speakTypedAnswers";

    // Whether a flash card says each side as it turns up.
    bool speakOnFlip = false;
    // Whether an answer typed in the review is said once it is checked.
    bool speakTypedAnswers = false;
    // "es" (Spain) or "es-419" (Latin America).
    speech::Voice spanishVoice = speech::Voice::Spanish;

    // The preferences' values; any spanishVoice but "es-419" is es (another value than "es" is
    // reported on the system log).
    static SpeechSettings fromDefaults(NSUserDefaults& defaults);
};

// The settings in force: the defaults above until the main screen loads the preferences.
SpeechSettings& speechSettings();

void speakSpanish(std::string_view word);
void speakEnglish(std::string_view word);

}  // namespace lexivo
