#pragma once
// What turns text into samples. The speech service owns one and calls it from its worker
// thread only, one utterance at a time; tests put a scripted one in its place.

#include "speech/Utterance.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace lexivo::speech {

class Synthesizer {
public:
    // Receives the samples as they are made; returning false stops the utterance there.
    using SampleSink = std::function<bool(std::span<const std::int16_t> samples)>;

    virtual ~Synthesizer() = default;

    // Speaks `utterance` into `sink`. False, with the reason in `error`, when the voice or the
    // synthesiser cannot be used; a stop asked for by the sink is no error.
    virtual bool synthesize(const Utterance& utterance, const SampleSink& sink, std::string& error) = 0;
    // Samples per second of what synthesize hands over; valid after a successful call.
    virtual int sampleRate() const = 0;
};

}  // namespace lexivo::speech

#include "speech/AudioClip.h"

namespace lexivo::speech {

// The whole utterance as one clip (for a file); false, with the reason in `error`, on failure.
bool synthesizeClip(Synthesizer& synthesizer, const Utterance& utterance, AudioClip& clip, std::string& error);

}  // namespace lexivo::speech
