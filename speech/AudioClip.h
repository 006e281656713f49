#pragma once
// Synthesised speech in memory: 16-bit signed mono samples at one sample rate.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lexivo::speech {

struct AudioClip {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace lexivo::speech
