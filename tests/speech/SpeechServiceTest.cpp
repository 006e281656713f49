// The speech service on a scripted synthesiser and a recording output: requests, the cache,
// a storm of requests, a missing audio device; then the text rules, the cache on its own and
// the WAV file.

#include "speech/SpeechService.h"
#include "speech/UtteranceCache.h"
#include "speech/WavFile.h"
#include "support/AtomicFile.h"
#include "support/Diagnostics.h"
#include "tests/speech/SpeechFakes.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lexivo::speech::testing {
namespace {

// The tests drive the speech service through scripted ends: text goes in by speak(), a worker
// thread runs the synthesiser, and the samples land in the output, whose counters and records the
// tests then read. The two raw pointers only observe; the service owns both objects, so neither
// pointer may be used once the service is destroyed. Work happens on the worker, so a test calls
// waitUntilIdle() before it checks results, or holds the synthesiser and waits for it to be asked
// when it needs the worker stopped midway.
struct Service {
    ScriptedSynthesizer* synthesizer;
    RecordingOutput* output;
    std::unique_ptr<SpeechService> service;
};

Service makeService() {
    auto synthesizer = std::make_unique<ScriptedSynthesizer>();
    auto output = std::make_unique<RecordingOutput>();
    // The raw pointers have to be taken before the moves below empty the unique_ptrs. The heap
    // objects keep their addresses when ownership passes to the service.
    Service made{synthesizer.get(), output.get(), nullptr};
    made.service = std::make_unique<SpeechService>(std::move(synthesizer), std::move(output));
    return made;
}

TEST(SpeechService, SaysWhatItIsAskedAndServesARepeatFromTheCache) {
    auto s = makeService();
    s.service->speak("casa", Voice::Spanish);
    s.service->waitUntilIdle();
    EXPECT_EQ(s.service->recentRequests(), (std::vector<Utterance>{{"casa", Voice::Spanish}}));
    EXPECT_EQ(s.synthesizer->asked(), (std::vector<Utterance>{{"casa", Voice::Spanish}}));
    EXPECT_EQ(s.output->rate, ScriptedSynthesizer::kRate);
    // One block of 160 samples per character: four characters give 640 samples.
    EXPECT_EQ(s.output->playedSamples(), 4 * ScriptedSynthesizer::kBlock);

    // The same text again is not synthesised again; the same text in another voice is.
    s.service->speak("casa", Voice::Spanish);
    s.service->waitUntilIdle();
    EXPECT_EQ(s.synthesizer->asked().size(), 1u);
    EXPECT_EQ(s.service->cacheHitCount(), 1u);
    // The cached clip is played in full again, so the total goes from 640 to 1280 samples while
    // the synthesiser is still at one request.
    EXPECT_EQ(s.output->playedSamples(), 8 * ScriptedSynthesizer::kBlock);
    s.service->speak("casa", Voice::LatinAmericanSpanish);
    s.service->waitUntilIdle();
    EXPECT_EQ(s.synthesizer->asked().size(), 2u);
    EXPECT_EQ(s.service->requestCount(), 3u);
    EXPECT_FALSE(s.service->problem());
}

TEST(SpeechService, TextThatCannotBeSpokenIsDropped) {
    auto s = makeService();
    // Empty, blank and malformed UTF-8 text. All three are turned away before they are counted,
    // which is why requestCount() stays at zero.
    for (const char* text : {"", "   ", "\xff\xfe"}) s.service->speak(text, Voice::Spanish);
    s.service->waitUntilIdle();
    EXPECT_EQ(s.service->requestCount(), 0u);
    EXPECT_TRUE(s.synthesizer->asked().empty());
}

TEST(SpeechService, AStormOfRequestsNeitherBlocksNorPilesUp) {
    auto s = makeService();
    // The hold must come before the first request, or the worker could finish that utterance
    // before the storm begins.
    s.synthesizer->hold();
    s.service->speak("primera", Voice::Spanish);
    s.synthesizer->waitForAsked(1);  // the worker is stuck inside the first utterance

    constexpr std::size_t kStorm = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < kStorm; ++i) s.service->speak("palabra " + std::to_string(i), Voice::Spanish);
    // Generous: only a request that waited for synthesis could come near it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Every request is counted, the held one included: 20000 + 1. The remembered list is bounded,
    // and its newest entry is at the back.
    EXPECT_EQ(s.service->requestCount(), kStorm + 1);
    EXPECT_EQ(s.service->recentRequests().size(), SpeechService::kRememberedRequests);
    EXPECT_EQ(s.service->recentRequests().back().text, "palabra 19999");

    s.synthesizer->release();
    s.service->waitUntilIdle();
    // The stuck utterance (cut short: a newer one came) and the latest; nothing in between.
    const auto asked = s.synthesizer->asked();
    // The synthesiser records an utterance before it waits, so the held one is in this list too,
    // followed by the newest. The other 19999 storm requests were replaced before the worker
    // reached them.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().text, "palabra 19999");
    // Two utterances were asked for, but only the one that ran to its end counts as synthesised.
    EXPECT_EQ(s.service->synthesizedCount(), 1u);
    EXPECT_EQ(s.service->cachedCount(), 1u) << "a cut-short utterance is not kept";
}

TEST(SpeechService, NoAudioDeviceIsLoggedOnceAndThenStaysSilent) {
    diag::ScopedCapture capture;
    auto s = makeService();
    // Set before the first speak(), because the worker reads this string once it opens the output.
    s.output->failure = "No available audio device";
    // Waiting inside the loop makes the worker deal with each request on its own; without it, a
    // newer request could replace an older one and hide a repeated attempt or log line.
    for (int i = 0; i < 3; ++i) {
        s.service->speak("casa", Voice::Spanish);
        s.service->waitUntilIdle();
    }
    EXPECT_EQ(s.synthesizer->asked().size(), 1u) << "nothing is synthesised once the device is known missing";
    EXPECT_EQ(s.output->opens, 1);
    EXPECT_EQ(s.service->requestCount(), 3u);
    EXPECT_EQ(capture.systemLogLines(),
              (std::vector<std::string>{"Speech is off: no audio device (No available audio device)"}));
    EXPECT_TRUE(s.service->problem());
}

TEST(SpeechService, ASynthesiserThatCannotStartIsLoggedOnce) {
    diag::ScopedCapture capture;
    auto s = makeService();
    s.synthesizer->failure = "cannot load eSpeak NG (libespeak-ng.so.1: not found)";
    s.service->speak("casa", Voice::Spanish);
    s.service->waitUntilIdle();
    // A different word, so the cache cannot be the reason the synthesiser is not asked again.
    s.service->speak("perro", Voice::Spanish);
    s.service->waitUntilIdle();
    EXPECT_EQ(s.synthesizer->asked().size(), 1u);
    EXPECT_EQ(capture.systemLogLines().size(), 1u);
    // The output is not opened for a synthesis that fails, so a broken synthesiser never touches
    // the audio device.
    EXPECT_EQ(s.output->opens, 0);
}

TEST(SpeechService, EndsPromptlyWithAnUtteranceUnderWay) {
    auto s = makeService();
    s.synthesizer->hold();
    s.service->speak("casa", Voice::Spanish);
    s.synthesizer->waitForAsked(1);
    const auto taken = s.synthesizer->blocksTaken;
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s.synthesizer->release();
    });
    s.service.reset();  // joins the worker, which stops at its next block
    releaser.join();
    // Released only once the service was ending: the word was cut short, not spoken out.
    ASSERT_EQ(taken->size(), 1u);
    EXPECT_LT(taken->front(), std::string_view("casa").size());
}

// ---- The text rules ----

TEST(SpeakableText, TrimsCutsAndRefuses) {
    struct Case {
        std::string text;
        std::string spoken;  // empty: refused
    };
    const std::string longAccented = std::string(kMaximumTextBytes - 1, 'a') + "é";  // é straddles the limit
    const Case cases[] = {
        {"casa", "casa"},
        {"  acerca de \n", "acerca de"},
        {"", ""},
        {" \t\n", ""},
        {"ca\xc3", ""},        // cut inside a character
        {"\xed\xa0\x80", ""},  // a UTF-16 surrogate encoded in UTF-8
        {std::string(10000, 'x'), std::string(kMaximumTextBytes, 'x')},
        {longAccented, std::string(kMaximumTextBytes - 1, 'a')},
        {"ni\xc3\xb1o \xc2\xbfqu\xc3\xa9? 10 \xe2\x82\xac", "ni\xc3\xb1o \xc2\xbfqu\xc3\xa9? 10 \xe2\x82\xac"},
        {"nin\xcc\x83o", "nin\xcc\x83o"},  // a combining tilde belongs to the letter before it
        // Other scripts, and code points no script owns: the Greek tonos and an unassigned
        // Greek code point made the synthesiser read freed memory.
        {"casa \xce\x84", ""},
        {"\xce\x8d", ""},
        {"s\xce\x85", ""},     // the dialytika tonos, of the common script but in the Greek block
        {"\xe1\xbf\xad", ""},  // the same from Greek Extended
        {"\xce\xb1\xce\xb2", ""},
        {"\xd0\xb4\xd0\xb0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const auto result = speakableText(c.text);
        if (c.spoken.empty()) {
            EXPECT_FALSE(result);
        } else {
            ASSERT_TRUE(result) << result.error().message;
            EXPECT_EQ(*result, c.spoken);
        }
    }
}

TEST(Voices, NamesRoundTripAndOthersAreRefused) {
    for (Voice voice : {Voice::Spanish, Voice::LatinAmericanSpanish, Voice::English})
        EXPECT_EQ(voiceNamed(voiceName(voice)), voice);
    EXPECT_EQ(voiceName(Voice::LatinAmericanSpanish), "es-419");
    // Names must match exactly: upper case and other regional forms are refused, and so is "en",
    // although there is an English voice.
    for (const char* name : {"", "ES", "es-es", "en", "fr"}) EXPECT_FALSE(voiceNamed(name)) << name;
}

// ---- The cache ----

std::shared_ptr<const AudioClip> clipOf(double seconds) {
    // At 1000 samples a second, 0.5 seconds is 500 samples, all zero. Only the length matters to
    // these tests.
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 1000;
    clip->samples.resize(static_cast<std::size_t>(seconds * 1000));
    return clip;
}

TEST(UtteranceCacheTest, DropsTheOneUsedLongestAgo) {
    UtteranceCache cache(3);
    for (const char* word : {"uno", "dos", "tres"}) cache.insert({word, Voice::Spanish}, clipOf(0.5));
    // A find counts as a use. The order from oldest is now dos, tres, uno, so inserting a fourth
    // entry into a cache of three drops dos.
    EXPECT_TRUE(cache.find({"uno", Voice::Spanish}));  // now the most recent
    cache.insert({"cuatro", Voice::Spanish}, clipOf(0.5));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_FALSE(cache.find({"dos", Voice::Spanish}));
    EXPECT_TRUE(cache.find({"uno", Voice::Spanish}));
    EXPECT_TRUE(cache.find({"tres", Voice::Spanish}));
    EXPECT_FALSE(cache.find({"uno", Voice::English})) << "the voice is part of the key";
    // A long clip is not kept, and pushes nothing out.
    cache.insert({"largo", Voice::Spanish}, clipOf(UtteranceCache::kLongestCachedSeconds + 1));
    EXPECT_FALSE(cache.find({"largo", Voice::Spanish}));
    EXPECT_EQ(cache.size(), 3u);
}

// ---- The WAV file ----

TEST(WavFileTest, WritesA16BitMonoHeaderAndTheSamples) {
    const auto file = std::filesystem::temp_directory_path() / ("lexivo-wav-" + std::to_string(::getpid()) + ".wav");
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.samples = {0, 1, -1, 32767, -32768};
    ASSERT_TRUE(writeWav(clip, file));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    ASSERT_EQ(bytes.size(), 44u + 10u);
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
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 10u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u);      // PCM
    EXPECT_EQ(u16(22), 1u);      // mono
    EXPECT_EQ(u32(24), 22050u);  // rate
    EXPECT_EQ(u32(28), 44100u);  // bytes per second
    EXPECT_EQ(u16(34), 16u);     // bits
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 10u);
    std::int16_t last;
    std::memcpy(&last, bytes.data() + 52, 2);
    EXPECT_EQ(last, -32768);
}

TEST(WavFileTest, AnUnwritableFolderIsAnErrorAndLeavesNothing) {
    const auto written = writeWav(AudioClip{22050, {1, 2}}, "/nonexistent-folder/x.wav");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find("/nonexistent-folder/x.wav"), std::string::npos);
    EXPECT_FALSE(outputFileProblem("/nonexistent-folder/x.wav")) << "a missing folder is no refused target";
}

}  // namespace
}  // namespace lexivo::speech::testing
