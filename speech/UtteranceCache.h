#pragma once
// The audio of the utterances heard last, so that a word heard again starts at once: at most
// `capacity` clips, the one used longest ago dropped first. Clips longer than
// kLongestCachedSeconds are not kept (a word never is; a pasted paragraph would crowd out
// sixty words).

#include "speech/AudioClip.h"
#include "speech/Utterance.h"

#include <cstddef>
#include <list>
#include <memory>
#include <utility>

namespace lexivo::speech {

class UtteranceCache {
public:
    static constexpr double kLongestCachedSeconds = 5;

    explicit UtteranceCache(std::size_t capacity) : capacity_(capacity) {}

    // The clip of this utterance, now the most recently used; nullptr when it is not kept.
    std::shared_ptr<const AudioClip> find(const Utterance& utterance);
    void insert(const Utterance& utterance, std::shared_ptr<const AudioClip> clip);

    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    using Entry = std::pair<Utterance, std::shared_ptr<const AudioClip>>;
    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
};

}  // namespace lexivo::speech
