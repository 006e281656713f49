#pragma once
// What turns text into samples. The speech service owns one and calls it from its worker
// thread only, one utterance at a time; tests put a scripted one in its place.

#include "speech/Utterance.h"
#include "support/Expected.h"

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

    // Speaks `utterance` into `sink`. Fails with the reason when the voice or the synthesiser
    // cannot be used; a stop asked for by the sink is no error.
    virtual Expected<> synthesize(const Utterance& utterance, const SampleSink& sink) = 0;
    // Samples per second of what synthesize hands over; valid after a successful call.
    virtual int sampleRate() const = 0;
};

}  // namespace lexivo::speech

#include "speech/AudioClip.h"

namespace lexivo::speech {

// The whole utterance as one clip (for a file), or the reason it cannot be made.
Expected<AudioClip> synthesizeClip(Synthesizer& synthesizer, const Utterance& utterance);

}  // namespace lexivo::speech
