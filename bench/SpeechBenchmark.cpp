// The speech service from the learner's side: the time from the S key on a flash card (its
// Spanish side up) to the first sample handed to the audio device, for a word not heard before
// (synthesised) and for one heard before (from the cache); and how fast eSpeak NG says the
// catalogue's 2,999 Spanish words one after another (a throughput figure).
//
// Each repetition is one key press, so the aggregates are over single presses: median and p99.
// The audio device is SDL's dummy driver unless SDL_AUDIODRIVER names another, so the figure is
// the program's own latency, not a sound server's buffering.
//
//   build-<you>/bench/speech_bench --benchmark_report_aggregates_only
//
// "FirstWordOfTheProcess" runs first and once: it includes loading and starting eSpeak NG.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "speech/EspeakSynthesizer.h"
#include "speech/SdlAudioOutput.h"
#include "speech/SpeechService.h"
#include "study/FlashCard.h"
#include "ui/kit/Key.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIWindow.h"
#include "ui/panels/flash.h"
#include "vocabulary/WordCatalogue.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace lexivo;

// The SDL output, noting when the first samples of an utterance are handed over.
class TimingOutput : public speech::AudioOutput {
public:
    Expected<> open(int sampleRate) override { return device_.open(sampleRate); }
    void play(std::span<const std::int16_t> samples) override {
        const auto now = Clock::now();
        device_.play(samples);
        std::lock_guard lock(mutex_);
        if (!first_) first_ = now;
        handed_.notify_all();
    }
    void stop() override { device_.stop(); }
    bool isPlaying() const override { return device_.isPlaying(); }

    void arm() {
        std::lock_guard lock(mutex_);
        first_.reset();
    }
    Clock::time_point firstSample() {
        std::unique_lock lock(mutex_);
        handed_.wait(lock, [this] { return first_.has_value(); });
        return *first_;
    }

private:
    speech::SdlAudioOutput device_;
    std::mutex mutex_;
    std::condition_variable handed_;
    std::optional<Clock::time_point> first_;
};

// Hands out the numbers pushed into it: the group and the word of the next card.
class QueuedRandom : public RandomSource {
public:
    std::uint32_t next() override {
        if (numbers_.empty()) return 0;
        const auto number = numbers_.front();
        numbers_.pop_front();
        return number;
    }
    void push(std::uint32_t number) { numbers_.push_back(number); }

private:
    std::deque<std::uint32_t> numbers_;
};

// One flash card panel in a window, the real speech service behind it, for the whole run.
struct Stage {
    Stage() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        RunLoop::main().setClock(clock);
        auto made = std::make_unique<TimingOutput>();
        output = made.get();
        service =
            std::make_shared<speech::SpeechService>(std::make_unique<speech::EspeakSynthesizer>(), std::move(made));
        speech::setSpeaker(service);
        window = create<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        panel = create<flash>(CGRectMake(0, 0, 375, 667));
        window->addSubview(panel);
    }

    // Draws word `index` of the catalogue (all groups but the last, in order) and turns its
    // Spanish side up; not timed.
    void showWord(std::size_t index) {
        std::size_t group = 0;
        while (index >= WordCatalogue::groupSize(group)) index -= WordCatalogue::groupSize(group++);
        random->push(static_cast<std::uint32_t>(group));
        random->push(static_cast<std::uint32_t>(index));
        window->keyPress(Key::N);
        window->keyPress(Key::Space);
        RunLoop::main().advance(flash::flipDuration);
    }

    // Presses S and returns the seconds until the first sample reached the device; waits for
    // the utterance to end, so the next press starts from a quiet service.
    double pressS() {
        output->arm();
        const auto pressed = Clock::now();
        window->keyPress(Key::S);
        const auto first = output->firstSample();
        service->waitUntilIdle();
        return std::chrono::duration<double>(first - pressed).count();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<QueuedRandom> random = std::make_shared<QueuedRandom>();
    ScopedRandomSource source{random};
    TimingOutput* output;
    std::shared_ptr<speech::SpeechService> service;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<flash> panel;
};

Stage& stage() {
    static Stage made;
    return made;
}

// Words spread over the catalogue, each used once by the cold presses.
std::size_t nextColdWord() {
    static std::size_t next = 1;
    next += 7;
    return next;
}

void FirstWordOfTheProcess(benchmark::State& state) {
    for (auto _ : state) {
        stage().showWord(0);
        state.SetIterationTime(stage().pressS());
    }
}

void KeyToFirstSampleNewWord(benchmark::State& state) {
    for (auto _ : state) {
        stage().showWord(nextColdWord());
        state.SetIterationTime(stage().pressS());
    }
    if (stage().service->problem()) state.SkipWithError(stage().service->problem()->c_str());
}

void KeyToFirstSampleHeardBefore(benchmark::State& state) {
    static bool heard = false;
    if (!heard) {
        stage().showWord(3);
        stage().pressS();
        heard = true;
    }
    for (auto _ : state) state.SetIterationTime(stage().pressS());
}

// All Spanish words of the catalogue in a row, straight through the synthesiser (no device).
void SynthesiseAllSpanishWords(benchmark::State& state) {
    speech::EspeakSynthesizer synthesizer;  // shares eSpeak NG's one state; the service is idle
    std::size_t words = 0;
    double audioSeconds = 0;
    for (auto _ : state) {
        for (const auto& group : WordCatalogue::spanishGroups())
            for (std::string_view word : group) {
                const auto clip = speech::synthesizeClip(synthesizer, {std::string(word), speech::Voice::Spanish});
                if (!clip) {
                    state.SkipWithError(clip.error().message.c_str());
                    return;
                }
                ++words;
                audioSeconds += clip->seconds();
            }
    }
    state.counters["words"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kAvgIterations);
    state.counters["words_per_s"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
    state.counters["audio_s_per_s"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

double percentile99(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<std::size_t>(std::lround(0.99 * static_cast<double>(sorted.size() - 1)));
    return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace

BENCHMARK(FirstWordOfTheProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyToFirstSampleNewWord)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(100)
    ->ComputeStatistics("p99", percentile99)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(KeyToFirstSampleHeardBefore)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("p99", percentile99)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SynthesiseAllSpanishWords)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
