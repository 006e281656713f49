/*
 * Gathers a whole utterance into one clip by appending each block and never asking for a stop,
 * then reads the rate once synthesis has succeeded.
 */
#include "speech/Synthesizer.h"

namespace lexivo::speech {

Expected<AudioClip> synthesizeClip(Synthesizer& synthesizer, const Utterance& utterance) {
    AudioClip clip;
    const Expected<> done = synthesizer.synthesize(utterance, [&](std::span<const std::int16_t> samples) {
        clip.samples.insert(clip.samples.end(), samples.begin(), samples.end());
        return true;
    });
    if (!done) return tl::unexpected(done.error());
    clip.sampleRate = synthesizer.sampleRate();
    return clip;
}

}  // namespace lexivo::speech
