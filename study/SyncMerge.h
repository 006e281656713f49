#pragma once
// How events studied on several machines come together. Each machine keeps its own events,
// each with an id unique across machines; merging takes every event not yet known (by id), and
// an event taken back on its machine is taken back everywhere (undone only ever turns on).
// A word's memory is then what replaying all its events not undone gives, in the order of
// their own time and then of their id: the same whatever order the events arrived in, so
// every machine holding the same events holds the same schedule, bit for bit. Stars follow
// the last mark set (by time, then id).
//
//     std::vector<SyncedEvent> history = knownEventsOf("house");
//     const WordMemory memory = replayInOrder(history, scheduler);

#include <optional>
#include <string>
#include <vector>

#include "study/FsrsScheduler.h"
#include "study/StudyEvent.h"
#include "study/WallTime.h"
#include "study/WordMemory.h"

namespace lexivo {

// An event as machines exchange it.
struct SyncedEvent {
    std::string id;      // 32 lowercase hexadecimal digits
    std::string device;  // the machine it was recorded on (not part of the merge rules)
    std::string english;
    WallTime time;
    StudySource source = StudySource::Quiz;
    std::optional<Grade> grade;  // none: seen only
    bool undone = false;

    bool operator==(const SyncedEvent&) const = default;
};

// A star set or cleared on one machine.
struct StarMark {
    std::string id;
    std::string device;
    std::string english;
    WallTime time;
    bool starred = false;

    bool operator==(const StarMark&) const = default;
};

// One of the learner's own words, as it travels: added on one machine, known on all.
struct OwnWordMark {
    std::string id;
    std::string device;
    std::string english;
    std::string spanish;
    WallTime time;
    bool first = false;  // reviewed before the catalogue's new words

    bool operator==(const OwnWordMark&) const = default;
};

// Whether `a` is replayed before `b`: earlier time first, the id breaking ties.
bool replaysBefore(const SyncedEvent& a, const SyncedEvent& b);

// What merging an incoming event does to what is known of its id.
enum class MergeStep {
    Take,        // not known yet: kept as it comes
    MarkUndone,  // known, and taken back on its machine since
    Nothing,     // known as it is
};
// `knownUndone` is the undone flag of the event with the same id, or nothing when none is known.
MergeStep mergeStep(std::optional<bool> knownUndone, const SyncedEvent& incoming);

// The memory the events of one word give, replayed in order (they are sorted here); undone
// events count for nothing. With `afterEach`, the memory after each event, in the sorted order
// of `events` (which this sorts in place).
WordMemory replayInOrder(std::vector<SyncedEvent>& events, const FsrsScheduler& scheduler,
                         std::vector<WordMemory>* afterEach = nullptr);

// Whether `candidate` decides a word's star over `current` (later time, then greater id).
bool starMarkWins(const StarMark& candidate, const StarMark& current);

// Whether `candidate` decides an own word's Spanish over `current`, when two machines added
// the same English word: the one added first (earlier time, then smaller id).
bool ownWordWins(const OwnWordMark& candidate, const OwnWordMark& current);

// Whether `id` has the form every event and mark id has.
bool isSyncId(std::string_view id);

}  // namespace lexivo
