#include "speech/Synthesizer.h"

namespace lexivo::speech {

bool synthesizeClip(Synthesizer& synthesizer, const Utterance& utterance, AudioClip& clip, std::string& error) {
    clip.samples.clear();
    const bool done = synthesizer.synthesize(
        utterance,
        [&](std::span<const std::int16_t> samples) {
            clip.samples.insert(clip.samples.end(), samples.begin(), samples.end());
            return true;
        },
        error);
    clip.sampleRate = synthesizer.sampleRate();
    return done;
}

}  // namespace lexivo::speech
