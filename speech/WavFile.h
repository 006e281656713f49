#pragma once
// A clip written as a WAV file: RIFF, PCM, 16-bit, one channel, at the clip's rate.

#include "speech/AudioClip.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lexivo::speech {

struct WavWriteProblem {
    std::string message;   // one line: the file and the reason
    bool refused = false;  // the target is no file to replace (a folder, a device...)
};

// Writes `clip` to `file` through replaceFile: the old file stays whole on any failure and
// nothing but a regular file is replaced. The problem when it cannot.
std::optional<WavWriteProblem> writeWav(const AudioClip& clip, const std::filesystem::path& file);

}  // namespace lexivo::speech
