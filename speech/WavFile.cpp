#include "speech/WavFile.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace lexivo::speech {
namespace {

static_assert(std::endian::native == std::endian::little, "WAV files are little-endian; so are the samples here");

void put32(std::ofstream& out, std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); }
void put16(std::ofstream& out, std::uint16_t value) { out.write(reinterpret_cast<const char*>(&value), 2); }

}  // namespace

std::optional<std::string> writeWav(const AudioClip& clip, const std::filesystem::path& file) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBitsPerSample = 16;
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * sizeof(std::int16_t));
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);

    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + file.string();
        out.write("RIFF", 4);
        put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        put32(out, 16);  // the size of the format chunk
        put16(out, 1);   // PCM
        put16(out, kChannels);
        put32(out, rate);
        put32(out, rate * kChannels * kBitsPerSample / 8);
        put16(out, kChannels * kBitsPerSample / 8);
        put16(out, kBitsPerSample);
        out.write("data", 4);
        put32(out, dataBytes);
        out.write(reinterpret_cast<const char*>(clip.samples.data()), dataBytes);
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "cannot write " + file.string();
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "cannot write " + file.string() + " (" + error.message() + ")";
    }
    return std::nullopt;
}

}  // namespace lexivo::speech
