/*
 * Builds the complete WAV file in memory, a 44-byte header followed by the raw samples, and hands
 * it to replaceFile in one piece.
 */
#include "speech/WavFile.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/AtomicFile.h"

namespace lexivo::speech {
namespace {

static_assert(std::endian::native == std::endian::little, "WAV files are little-endian; so are the samples here");

void put32(std::string& out, std::uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }
void put16(std::string& out, std::uint16_t value) { out.append(reinterpret_cast<const char*>(&value), 2); }

std::string header(const AudioClip& clip) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBitsPerSample = 16;
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * sizeof(std::int16_t));
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::string out;
    out.append("RIFF");
    // This size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's head make 36. A clip of 22,050 samples has 44,100 data bytes, so 44,136 is
    // written.
    put32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    put32(out, 16);  // the size of the format chunk
    put16(out, 1);   // PCM
    put16(out, kChannels);
    put32(out, rate);
    // Bytes per second: 22,050 Hz gives 22,050 * 1 * 16 / 8 = 44,100.
    put32(out, rate * kChannels * kBitsPerSample / 8);
    // Bytes per sample frame, here 2.
    put16(out, kChannels * kBitsPerSample / 8);
    put16(out, kBitsPerSample);
    out.append("data");
    put32(out, dataBytes);
    return out;
}

}  // namespace

Expected<> writeWav(const AudioClip& clip, const std::filesystem::path& file) {
    std::string bytes = header(clip);
    bytes.append(reinterpret_cast<const char*>(clip.samples.data()), clip.samples.size() * sizeof(std::int16_t));
    return replaceFile(file, bytes);
}

}  // namespace lexivo::speech
