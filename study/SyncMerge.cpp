/*
 * Decides how events, undos, stars and own words from several machines combine, using only the
 * values passed in. mergeStep settles an incoming event against the known one, and replayInOrder
 * folds a word's events into its memory. Stars and own words are settled two marks at a time under
 * a strict order, so the same mark wins whichever is seen first.
 */
#include "study/SyncMerge.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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
    std::sort(events.begin(), events.end(), replaysBefore);
    WordMemory memory;
    if (afterEach) afterEach->clear();
    for (const auto& event : events) {
        // Undone and ungraded events leave the memory alone but still add an entry below, so
        // afterEach[i] belongs to events[i] as sorted.
        if (!event.undone && event.grade) memory = scheduler.review(memory, *event.grade, event.time);
        if (afterEach) afterEach->push_back(memory);
    }
    return memory;
}

UndoMark legacyUndoOf(const SyncedEvent& event) {
    // Two FNV-1a hashes of the grade's id, differently seeded: 128 bits, the same on every machine.
    auto hash = [&](std::uint64_t seed) {
        std::uint64_t h = seed;
        for (char c : "undo:" + event.id) {
            // Through unsigned char, since plain char is signed on some platforms only and the id
            // would differ between them.
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ULL;
        }
        return h;
    };
    char id[33];
    // Each half is padded to 16 digits, so the id has 32 lowercase digits and passes isSyncId.
    std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(hash(0xcbf29ce484222325ULL)),
                  static_cast<unsigned long long>(hash(0x84222325cbf29ce4ULL)));
    return {id, event.device, event.id, event.english, event.time};
}

bool undoMatches(const UndoMark& undo, const SyncedEvent& target) {
    return undo.english == target.english && undo.device == target.device && undo.target == target.id;
}

std::int64_t starClock(const StarMark& mark) {
    return mark.clock > 0 ? mark.clock : unixSeconds(mark.time) * 1000;
}

bool starMarkWins(const StarMark& candidate, const StarMark& current) {
    const auto a = starClock(candidate);
    const auto b = starClock(current);
    // Strictly greater, so a mark met again does not win over itself.
    return std::tie(a, candidate.device, candidate.id) > std::tie(b, current.device, current.id);
}

std::int64_t nextStarClock(WallTime wallTime, std::int64_t latest) {
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(wallTime.time_since_epoch()).count();
    // With the wall clock at 5000 and the latest mark at 7000, the new mark gets 7001 and still
    // wins.
    return std::max<std::int64_t>(wall, latest + 1);
}

bool ownWordWins(const OwnWordMark& candidate, const OwnWordMark& current) {
    // Less-than here, the reverse of the stars: the earliest addition wins.
    return std::tie(candidate.time, candidate.id) < std::tie(current.time, current.id);
}

bool isSyncId(std::string_view id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace lexivo
