/*
 * Keeps clips in a list ordered by last use: a hit moves to the front, and overflow drops the
 * back.
 */
#include "speech/UtteranceCache.h"

#include <algorithm>

namespace lexivo::speech {

std::shared_ptr<const AudioClip> UtteranceCache::find(const Utterance& utterance) {
    // A list walk: 64 short entries cost less than one sample block of synthesis.
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.first == utterance; });
    if (found == entries_.end()) return nullptr;
    // Relinks the node in place, so neither the text nor the clip is copied.
    entries_.splice(entries_.begin(), entries_, found);
    return entries_.front().second;
}

void UtteranceCache::insert(const Utterance& utterance, std::shared_ptr<const AudioClip> clip) {
    if (!clip || capacity_ == 0 || clip->seconds() > kLongestCachedSeconds) return;
    // find() has just moved the match to the front, so replacing that entry avoids a duplicate.
    if (find(utterance)) {
        entries_.front().second = std::move(clip);
        return;
    }
    entries_.emplace_front(utterance, std::move(clip));
    if (entries_.size() > capacity_) entries_.pop_back();
}

}  // namespace lexivo::speech
