#pragma once
// eSpeak NG as the synthesiser: loaded and initialised on the first utterance, in its
// synchronous mode (espeak_Synth returns when the utterance is done; the samples arrive
// through the callback on the calling thread). eSpeak NG keeps global state, so there is one
// of these per process, used from one thread.

#include "speech/Synthesizer.h"

#include <string>

namespace lexivo::speech {

class EspeakSynthesizer : public Synthesizer {
public:
    Expected<> synthesize(const Utterance& utterance, const SampleSink& sink) override;
    int sampleRate() const override { return sampleRate_; }

private:
    Expected<> initialize();

    int sampleRate_ = 0;
    std::string initializeError_;
    bool tried_ = false;
};

}  // namespace lexivo::speech
