/*
 * Requests are taken on the caller's thread and voiced on one worker thread, with a single pending
 * slot between them. speak() fills the slot and raises generation_; run() empties it and calls
 * work() without the lock, which replays a cached clip or streams new samples to the output. State
 * both threads touch is guarded by mutex_, and changed_ signals new work, finished work and
 * shutdown.
 */
#include "speech/SpeechService.h"

#include "support/Diagnostics.h"

#include <utility>

namespace lexivo::speech {

SpeechService::SpeechService(std::unique_ptr<Synthesizer> synthesizer, std::unique_ptr<AudioOutput> output)
    : synthesizer_(std::move(synthesizer)), output_(std::move(output)) {}

SpeechService::~SpeechService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ++generation_;  // cuts short an utterance being synthesised
    }
    changed_.notify_all();
    // No worker exists if nothing was ever accepted for synthesis, and joining a thread that never
    // started would throw.
    if (worker_.joinable()) worker_.join();
}

void SpeechService::speak(std::string_view text, Voice voice) {
    Expected<std::string> prepared = speakableText(text);
    if (!prepared) {
        diag::trace("Speech: not said: " + prepared.error().message);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        Utterance utterance{std::move(*prepared), voice};
        recent_.push_back(utterance);
        if (recent_.size() > kRememberedRequests) recent_.pop_front();
        ++requests_;
        if (problem_) return;  // silent for good; the reason is logged already
        pending_ = std::move(utterance);
        ++generation_;
        // The new thread blocks on mutex_ in run() until this block ends, so it finds pending_
        // already filled.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void SpeechService::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || pending_; });
        if (stopping_) {
            lock.unlock();
            output_->threadEnds();
            return;
        }
        Utterance utterance = std::move(*pending_);
        pending_.reset();
        const std::uint64_t generation = generation_;
        // Set under the same lock that emptied pending_, so waitUntilIdle() cannot see the service
        // as idle while this job is in hand.
        busy_ = true;
        lock.unlock();
        work(utterance, generation);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

bool SpeechService::superseded(std::uint64_t generation) const {
    std::lock_guard lock(mutex_);
    // If a job began at generation 4 and speak() has since made it 5, the job's next block of
    // samples is refused and synthesis stops.
    return generation_ != generation;
}

void SpeechService::work(const Utterance& utterance, std::uint64_t generation) {
    // A clip gets into the cache only after its samples went through an opened output, so a hit
    // needs no open() here.
    if (auto clip = cache_.find(utterance)) {
        output_->stop();
        output_->play(clip->samples);
        std::lock_guard lock(mutex_);
        ++cacheHits_;
        return;
    }
    auto clip = std::make_shared<AudioClip>();
    bool silent = false;
    const Expected<> done = synthesizer_->synthesize(utterance, [&](std::span<const std::int16_t> samples) {
        if (superseded(generation)) return false;
        if (!outputOpen_) {
            if (const Expected<> opened = output_->open(synthesizer_->sampleRate()); !opened) {
                giveUp("no audio device (" + opened.error().message + ")");
                silent = true;
                return false;
            }
            outputOpen_ = true;
        }
        // The clip is still empty only at the first block, so the old sound plays on until the new
        // one is ready.
        if (clip->samples.empty()) output_->stop();  // the new word interrupts the last one
        output_->play(samples);
        clip->samples.insert(clip->samples.end(), samples.begin(), samples.end());
        return true;
    });
    if (!done) {
        giveUp(done.error().message);
        return;
    }
    // A stop asked for by the sink counts as success, so this check keeps a clip that was cut
    // short out of the cache.
    if (silent || superseded(generation)) return;
    clip->sampleRate = synthesizer_->sampleRate();
    cache_.insert(utterance, std::move(clip));
    std::lock_guard lock(mutex_);
    ++synthesized_;
    // A copy for cachedCount(), because other threads must not touch cache_ itself.
    cached_ = cache_.size();
}

void SpeechService::giveUp(const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        // The first reason stands, and it is logged once.
        if (problem_) return;
        problem_ = reason;
        pending_.reset();
    }
    diag::systemLog("Speech is off: " + reason);
}

std::vector<Utterance> SpeechService::recentRequests() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

std::size_t SpeechService::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t SpeechService::synthesizedCount() const {
    std::lock_guard lock(mutex_);
    return synthesized_;
}

std::size_t SpeechService::cacheHitCount() const {
    std::lock_guard lock(mutex_);
    return cacheHits_;
}

std::size_t SpeechService::cachedCount() const {
    std::lock_guard lock(mutex_);
    return cached_;
}

std::optional<std::string> SpeechService::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

void SpeechService::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !busy_; });
}

bool SpeechService::isPlaying() const { return output_->isPlaying(); }

}  // namespace lexivo::speech
