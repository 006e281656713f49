#pragma once
// What the screens ask to hear a word: speak() hands the text over and returns at once; the
// sound follows when it is ready. The program has one speaker, created on first use (which
// starts no thread and loads no library); tests install their own.

#include "speech/Voice.h"

#include <memory>
#include <string_view>

namespace lexivo::speech {

class Speaker {
public:
    virtual ~Speaker() = default;
    // Says `text` with `voice`, interrupting whatever was being said. Never blocks.
    virtual void speak(std::string_view text, Voice voice) = 0;
};

// The program's speaker: the one installed with setSpeaker, else the speech service on eSpeak NG
// and SDL audio.
Speaker& speaker();
// Installs `replacement` as the program's speaker; nullptr goes back to the speech service.
void setSpeaker(std::shared_ptr<Speaker> replacement);
// Stops the program's speaker for good, before the audio system goes: the speech service's
// worker is ended and its audio device closed, and what asks to speak afterwards is not heard
// (nothing starts again). Called on the thread that speaks, as speaker() hands out a reference;
// setSpeaker undoes it (tests).
void stopSpeaker();

}  // namespace lexivo::speech
