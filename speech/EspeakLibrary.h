#pragma once
// eSpeak NG is loaded when the program first speaks, not when it starts: a session that never
// speaks (a screenshot, a replay, a look-up) maps neither the library nor its data. The
// synthesiser calls eSpeak NG through this table of the functions it uses.

#include <espeak-ng/speak_lib.h>

#include "support/Expected.h"

#define LEXIVO_ESPEAK_FUNCTIONS(X) \
    X(espeak_Initialize) X(espeak_SetSynthCallback) X(espeak_SetVoiceByName) X(espeak_Synth) X(espeak_Terminate)

namespace lexivo::speech {

struct EspeakLibrary {
#define LEXIVO_ESPEAK_MEMBER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses): a name
    LEXIVO_ESPEAK_FUNCTIONS(LEXIVO_ESPEAK_MEMBER)
#undef LEXIVO_ESPEAK_MEMBER

    // Loads the library once; fails with the reason when it or one of the functions is
    // missing.
    static Expected<> load();
};

// The loaded functions; only after EspeakLibrary::load succeeded.
const EspeakLibrary& espeak();

}  // namespace lexivo::speech
