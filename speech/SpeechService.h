#pragma once
// The speech service: text and a voice in, sound out. speak() records the request and hands it
// to a worker thread, started on the first request; the worker synthesises it (or finds it
// among the last kCacheSize utterances) and hands the samples to the audio output as they come.
//
// A new request replaces one still waiting and cuts short one being synthesised, so a storm of
// requests leaves at most one job waiting and never queues sound for minutes. When the output
// has no device, that is written once to the system log and nothing more is synthesised; the
// screens go on as before, silent.

#include "speech/AudioClip.h"
#include "speech/AudioOutput.h"
#include "speech/Speaker.h"
#include "speech/Synthesizer.h"
#include "speech/Utterance.h"
#include "speech/UtteranceCache.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lexivo::speech {

class SpeechService : public Speaker {
public:
    static constexpr std::size_t kCacheSize = 64;
    // How many of the latest requests recentRequests() remembers.
    static constexpr std::size_t kRememberedRequests = 64;

    SpeechService(std::unique_ptr<Synthesizer> synthesizer, std::unique_ptr<AudioOutput> output);
    ~SpeechService() override;
    SpeechService(const SpeechService&) = delete;
    SpeechService& operator=(const SpeechService&) = delete;

    // Text that cannot be spoken (empty, invalid UTF-8) is dropped with a trace line.
    void speak(std::string_view text, Voice voice) override;

    // What the service was asked, the latest last (at most kRememberedRequests), and how many
    // requests there were in all.
    std::vector<Utterance> recentRequests() const;
    std::size_t requestCount() const;
    // Utterances synthesised to the end, and those served from the cache.
    std::size_t synthesizedCount() const;
    std::size_t cacheHitCount() const;
    std::size_t cachedCount() const;
    // Why nothing can be heard (no audio device, no synthesiser), once that is known.
    std::optional<std::string> problem() const;

    // Blocks until no request waits and none is being worked on (the command line and tests).
    void waitUntilIdle();
    // Whether the output still has samples to play.
    bool isPlaying() const;

private:
    void run();
    // Works on one request, outside the lock; `generation` tells whether a newer one came.
    void work(const Utterance& utterance, std::uint64_t generation);
    bool superseded(std::uint64_t generation) const;
    void giveUp(const std::string& reason);

    std::unique_ptr<Synthesizer> synthesizer_;
    std::unique_ptr<AudioOutput> output_;
    UtteranceCache cache_{kCacheSize};  // the worker's alone

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Utterance> pending_;
    std::deque<Utterance> recent_;
    std::size_t requests_ = 0;
    std::size_t synthesized_ = 0;
    std::size_t cacheHits_ = 0;
    std::size_t cached_ = 0;
    std::uint64_t generation_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> problem_;
    bool outputOpen_ = false;  // the worker's alone
    std::thread worker_;
};

}  // namespace lexivo::speech
