#pragma once
// Stand-ins for the speech service and its parts: a speaker that only remembers what it was
// asked, a synthesiser that makes one sample block per character and can be held at its first
// block until a test lets it go, and an output that remembers what it was given.

#include "speech/AudioOutput.h"
#include "speech/Speaker.h"
#include "speech/Synthesizer.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo::speech::testing {

class RecordingSpeaker : public Speaker {
public:
    void speak(std::string_view text, Voice voice) override { said.push_back({std::string(text), voice}); }
    std::vector<Utterance> said;
};

// Installs a speaker for the life of a test, and the program's own afterwards.
class ScopedSpeaker {
public:
    explicit ScopedSpeaker(std::shared_ptr<Speaker> speaker) { setSpeaker(std::move(speaker)); }
    ~ScopedSpeaker() { setSpeaker(nullptr); }
    ScopedSpeaker(const ScopedSpeaker&) = delete;
    ScopedSpeaker& operator=(const ScopedSpeaker&) = delete;
};

class ScriptedSynthesizer : public Synthesizer {
public:
    static constexpr int kRate = 16000;
    static constexpr std::size_t kBlock = 160;

    Expected<> synthesize(const Utterance& utterance, const SampleSink& sink) override {
        {
            std::unique_lock lock(mutex_);
            asked_.push_back(utterance);
            changed_.notify_all();
            changed_.wait(lock, [this] { return !held_; });
        }
        if (!failure.empty()) return lexivo::failure(failure);
        const std::vector<std::int16_t> block(kBlock, 1000);
        std::size_t taken = 0;
        for (std::size_t i = 0; i < utterance.text.size() && sink(block); ++i) ++taken;
        blocksTaken->push_back(taken);
        return {};
    }
    int sampleRate() const override { return kRate; }

    // While held, every utterance waits before its first block.
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Waits until `count` utterances have been asked for in all.
    void waitForAsked(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return asked_.size() >= count; });
    }
    std::vector<Utterance> asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

    std::string failure;  // set before use: every utterance fails with it
    // How many blocks of each utterance the sink took (one block a byte of its text), written
    // on the worker; held apart so that it can be read once the service and this are gone.
    std::shared_ptr<std::vector<std::size_t>> blocksTaken = std::make_shared<std::vector<std::size_t>>();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Utterance> asked_;
    bool held_ = false;
};

class RecordingOutput : public AudioOutput {
public:
    Expected<> open(int sampleRate) override {
        std::lock_guard lock(mutex_);
        ++opens;
        if (!failure.empty()) return lexivo::failure(failure);
        rate = sampleRate;
        return {};
    }
    void play(std::span<const std::int16_t> samples) override {
        std::lock_guard lock(mutex_);
        played += samples.size();
    }
    void stop() override {
        std::lock_guard lock(mutex_);
        ++stops;
    }
    bool isPlaying() const override { return false; }

    std::size_t playedSamples() const {
        std::lock_guard lock(mutex_);
        return played;
    }

    std::string failure;
    int opens = 0;
    int rate = 0;
    int stops = 0;

private:
    mutable std::mutex mutex_;
    std::size_t played = 0;
};

}  // namespace lexivo::speech::testing
