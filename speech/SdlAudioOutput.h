#pragma once
// SDL2's audio as the output: a device opened on first use for 16-bit mono at the
// synthesiser's rate, fed with SDL_QueueAudio (SDL converts to what the device takes).
// SDL2 itself is loaded with dlopen here as in the window shell, so the speech service does not
// make a headless run map it; a window that is open has loaded it already.
//
// SDL_AUDIODRIVER chooses the driver as usual ("dummy" plays into nothing, for tests).

#include "speech/AudioOutput.h"

#include <cstdint>

namespace lexivo::speech {

class SdlAudioOutput : public AudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    Expected<> open(int sampleRate) override;
    void play(std::span<const std::int16_t> samples) override;
    void stop() override;
    bool isPlaying() const override;
    // SDL keeps an error text for each thread that calls it and frees it only for threads it
    // created itself; the speech worker is not one of them.
    void threadEnds() override;

private:
    std::uint32_t device_ = 0;
    int sampleRate_ = 0;
    bool subsystemStarted_ = false;
    bool sdlCalled_ = false;
};

}  // namespace lexivo::speech
