#pragma once
// A clip written as a WAV file: RIFF, PCM, 16-bit, one channel, at the clip's rate.

#include "speech/AudioClip.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lexivo::speech {

// Writes `clip` to `file` (through a temporary file in the same folder, then a rename, so a
// failed write leaves no half file). The reason when it cannot.
std::optional<std::string> writeWav(const AudioClip& clip, const std::filesystem::path& file);

}  // namespace lexivo::speech
