/*
 * Holds the rules that let records from several machines settle to the same result in whatever
 * order they arrive. Each comparison looks at the time first and falls back on the id, so equal
 * times still have one order everywhere.
 */
#include "study/SyncMerge.h"

#include <algorithm>
#include <tuple>

namespace lexivo {

bool replaysBefore(const SyncedEvent& a, const SyncedEvent& b) {
    return std::tie(a.time, a.id) < std::tie(b.time, b.id);
}

MergeStep mergeStep(std::optional<bool> knownUndone, const SyncedEvent& incoming) {
    if (!knownUndone) return MergeStep::Take;
    // A grade is taken back only by its own machine, and never given back: once undone anywhere,
    // undone everywhere, whichever of the two lines comes first.
    if (incoming.undone && !*knownUndone) return MergeStep::MarkUndone;
    return MergeStep::Nothing;
}

WordMemory replayInOrder(std::vector<SyncedEvent>& events, const FsrsScheduler& scheduler,
                         std::vector<WordMemory>* afterEach) {
    // Sorting has to come first, as each review() builds on the memory left by the one before.
    std::sort(events.begin(), events.end(), replaysBefore);
    WordMemory memory;
    if (afterEach) afterEach->clear();
    for (const auto& event : events) {
        if (!event.undone && event.grade) memory = scheduler.review(memory, *event.grade, event.time);
        // Undone and ungraded events add an entry too, repeating the memory so far, so that entry
        // i belongs to events[i].
        if (afterEach) afterEach->push_back(memory);
    }
    return memory;
}

bool starMarkWins(const StarMark& candidate, const StarMark& current) {
    // At equal times the greater id wins here, while ownWordWins() takes the smaller; an identical
    // mark never wins.
    return std::tie(candidate.time, candidate.id) > std::tie(current.time, current.id);
}

bool ownWordWins(const OwnWordMark& candidate, const OwnWordMark& current) {
    return std::tie(candidate.time, candidate.id) < std::tie(current.time, current.id);
}

bool isSyncId(std::string_view id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace lexivo
