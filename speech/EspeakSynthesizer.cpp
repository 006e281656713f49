#include "speech/EspeakSynthesizer.h"

#include "speech/EspeakLibrary.h"

#include <cstddef>

namespace lexivo::speech {
namespace {

// Blocks of this many milliseconds reach the callback: short, so the first one (and with it
// the first sound) comes early.
constexpr int kBufferMilliseconds = 20;

struct CallbackState {
    const Synthesizer::SampleSink* sink;
    std::size_t samplesLeft;
    bool stopped = false;
};

int onSamples(short* wav, int count, espeak_EVENT* events) {
    if (!wav || count <= 0 || !events) return 0;
    auto* state = static_cast<CallbackState*>(events->user_data);
    if (!state || state->stopped) return 1;
    auto n = static_cast<std::size_t>(count);
    if (n >= state->samplesLeft) {
        n = state->samplesLeft;
        state->stopped = true;
    }
    state->samplesLeft -= n;
    if (n > 0 && !(*state->sink)(std::span<const std::int16_t>(wav, n))) state->stopped = true;
    return state->stopped ? 1 : 0;
}

}  // namespace

Expected<> EspeakSynthesizer::initialize() {
    if (tried_) {
        if (sampleRate_ > 0) return {};
        return failure(initializeError_);
    }
    tried_ = true;
    if (auto loaded = EspeakLibrary::load(); !loaded) {
        initializeError_ = loaded.error().message;
        return loaded;
    }
    // Without DONT_EXIT eSpeak NG ends the process when its data folder is missing.
    const int rate =
        espeak().espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBufferMilliseconds, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        initializeError_ = "eSpeak NG cannot start (is espeak-ng-data installed?)";
        return failure(initializeError_);
    }
    espeak().espeak_SetSynthCallback(&onSamples);
    sampleRate_ = rate;
    return {};
}

Expected<> EspeakSynthesizer::synthesize(const Utterance& utterance, const SampleSink& sink) {
    if (auto ready = initialize(); !ready) return ready;
    const std::string name(voiceName(utterance.voice));
    if (espeak().espeak_SetVoiceByName(name.c_str()) != EE_OK) return failure("eSpeak NG has no voice " + name);
    CallbackState state{&sink, static_cast<std::size_t>(kMaximumSeconds * sampleRate_)};
    // Plain UTF-8 text: no SSML tags, no phoneme codes, whatever the text contains.
    const auto result = espeak().espeak_Synth(utterance.text.c_str(), utterance.text.size() + 1, 0, POS_CHARACTER, 0,
                                              espeakCHARS_UTF8, nullptr, &state);
    if (result != EE_OK) return failure("eSpeak NG could not say the text");
    return {};
}

}  // namespace lexivo::speech
