#pragma once
// Where synthesised samples go to be heard: a device that plays 16-bit mono samples in the
// order they are handed over. The speech service calls it from its worker thread; tests and the
// benchmark put their own in its place.

#include <cstddef>
#include <cstdint>
#include <span>

#include "support/Expected.h"

namespace lexivo::speech {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Makes the device ready for samples at `sampleRate`. Fails with the reason when there is
    // no device to play on.
    virtual Expected<> open(int sampleRate) = 0;
    // Appends samples to what is playing.
    virtual void play(std::span<const std::int16_t> samples) = 0;
    // Drops whatever has not been played yet (a new word interrupts the last one).
    virtual void stop() = 0;
    // Whether samples are still waiting to be played.
    virtual bool isPlaying() const = 0;
    // Called on the thread that used the output, as that thread ends: lets go of what the
    // device's library keeps for it.
    virtual void threadEnds() {}
};

}  // namespace lexivo::speech
