#pragma once
// A clip written as a WAV file: RIFF, PCM, 16-bit, one channel, at the clip's rate.

#include "speech/AudioClip.h"

#include <filesystem>
#include "support/Expected.h"

namespace lexivo::speech {

// Writes `clip` to `file` through replaceFile: the old file stays whole on any failure and
// nothing but a regular file is replaced. When it cannot, one line naming the file and the
// reason; a target that is no file to replace (a folder, a device...) is the one
// outputFileProblem(file) names.
Expected<> writeWav(const AudioClip& clip, const std::filesystem::path& file);

}  // namespace lexivo::speech
