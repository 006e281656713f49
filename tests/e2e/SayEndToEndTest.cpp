// `lexivo say` end to end with the real eSpeak NG: words and phrases written as WAV files that
// sound (length, loudness), text that cannot be said, and playing with SDL's dummy audio driver
// and with no device at all. Also that a headless screenshot never loads the speech library.

#include "tests/e2e/LexivoProcess.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace lexivo::e2e {
namespace {

struct Wav {
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::vector<std::int16_t> samples;

    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
    double rms() const {
        double sum = 0;
        for (auto s : samples) sum += static_cast<double>(s) * s;
        return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    }
};

// Reads the canonical 44-byte header this program writes; an empty Wav when it is not one.
Wav readWav(const std::string& bytes) {
    Wav wav;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 8, "WAVEfmt ") ||
        bytes.compare(36, 4, "data"))
        return wav;
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](std::size_t at) {
        std::uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    if (u32(4) != bytes.size() - 8 || u32(40) != bytes.size() - 44) return wav;
    wav.format = u16(20);
    wav.channels = u16(22);
    wav.rate = u32(24);
    wav.bits = u16(34);
    wav.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}

class SayTest : public LexivoProcessTest {};

TEST_F(SayTest, WordsAndPhrasesBecomeAudibleWavFiles) {
    struct Case {
        const char* voice;
        const char* text;
    };
    const Case cases[] = {
        {"es", "casa"},     {"es", "acerca de"}, {"es", "encogimiento de hombros"}, {"es-419", "Nuevo Testamento"},
        {"en-us", "shrug"},
    };
    double casaSeconds = 0, shrugSeconds = 0, phraseSeconds = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto run = runLexivo({"say", "--voice", c.voice, c.text, "--wav", "out.wav"});
        ASSERT_EQ(run.status, 0) << run.err;
        const Wav wav = readWav(readFile(dir / "out.wav"));
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_GE(wav.seconds(), 0.2);
        EXPECT_LE(wav.seconds(), 4.0);
        EXPECT_GT(wav.rms(), 300.0) << "not silence";
        if (std::string(c.text) == "casa") casaSeconds = wav.seconds();
        if (std::string(c.text) == "encogimiento de hombros") phraseSeconds = wav.seconds();
        if (std::string(c.text) == "shrug") shrugSeconds = wav.seconds();
    }
    EXPECT_GT(phraseSeconds, casaSeconds) << "longer text, longer audio";
    EXPECT_GT(phraseSeconds, shrugSeconds);
}

TEST_F(SayTest, TextThatCannotBeSaidIsAClearErrorAndWritesNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"say", "", "--wav", "out.wav"}, "lexivo say: there is no text to say"},
        {{"say", "   ", "--wav", "out.wav"}, "lexivo say: there is no text to say"},
        {{"say",
          "ca\xff"
          "sa",
          "--wav", "out.wav"},
         "lexivo say: the text is not valid UTF-8"},
        {{"say", "--voice", "fr", "casa", "--wav", "out.wav"}, "--voice: fr not in {es,es-419,en-us}"},
        {{"say", "--wav", "out.wav"}, "TEXT is required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run = runLexivo(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir / "out.wav"));
    }
    // A folder that does not exist: the write fails, with the file's name.
    const auto run = runLexivo({"say", "casa", "--wav", "missing/out.wav"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("missing/out.wav"), std::string::npos) << run.err;
}

TEST_F(SayTest, TenThousandCharactersAreCutToABoundedUtterance) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "casa ";
    const auto run = runLexivo({"say", text, "--wav", "out.wav"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("the text is cut to its first"), std::string::npos);
    const Wav wav = readWav(readFile(dir / "out.wav"));
    EXPECT_GT(wav.seconds(), 4.0);
    EXPECT_LE(wav.seconds(), 60.0);
}

TEST_F(SayTest, PlaysOnTheDummyDriverAndFailsCleanlyWithoutADevice) {
    auto run = runLexivo({"say", "hola"}, "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.status, 0) << run.err;
    // A driver that does not exist stands in for a broken sound server.
    run = runLexivo({"say", "hola"}, "SDL_AUDIODRIVER=nosuchdriver");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("lexivo say: no audio device ("), std::string::npos) << run.err;
}

// The dynamic loader's own report (glibc's LD_DEBUG) names every library a run maps.
TEST_F(SayTest, AScreenshotNeverLoadsTheSpeechLibraryButSayDoes) {
    auto run = runLexivo({"--screenshot", "shot.png"}, "LD_DEBUG=files");
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
    EXPECT_NE(run.err.find("libcairo"), std::string::npos) << "LD_DEBUG reports what is loaded";
    EXPECT_EQ(run.err.find("libespeak-ng"), std::string::npos);
    run = runLexivo({"say", "casa", "--wav", "out.wav"}, "LD_DEBUG=files");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("libespeak-ng"), std::string::npos);
}

}  // namespace
}  // namespace lexivo::e2e
