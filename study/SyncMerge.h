#pragma once
// How events studied on several machines come together. Each machine keeps its own events,
// each with an id unique across machines; merging takes every event not yet known (by id), and
// an event taken back on its machine is taken back everywhere (undone only ever turns on).
// A word's memory is then what replaying all its events not undone gives, in the order of
// their own time and then of their id: the same whatever order the events arrived in, so
// every machine holding the same events holds the same schedule, bit for bit. Events never
// change: taking a grade back is an event of its own (UndoMark) naming the grade, and a
// grade is undone wherever such an undo of its own machine and word is known. Stars follow
// the last mark set, by a hybrid logical clock, then the device, then the id: a mark is made
// later than every mark its machine knows, whatever the wall clocks say.
//
//     std::vector<SyncedEvent> history = knownEventsOf("house");
//     const WordMemory memory = replayInOrder(history, scheduler);

#include <cstdint>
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

// A star set or cleared on one machine. `clock` is a hybrid logical clock in milliseconds: the
// wall clock's, or one more than the latest mark the machine knew when it was made, if that
// is later. Marks of older logs have none (0): they count as made at the start of their second.
struct StarMark {
    std::string id;
    std::string device;
    std::string english;
    WallTime time;
    bool starred = false;
    std::int64_t clock = 0;

    bool operator==(const StarMark&) const = default;
};

// A grade taken back: made on the grade's own machine, naming the grade's id and word. An
// undo whose grade is not known yet waits for it; one naming a grade of another word or
// another machine is refused.
struct UndoMark {
    std::string id;
    std::string device;
    std::string target;
    std::string english;
    WallTime time;

    bool operator==(const UndoMark&) const = default;
};

// The undo an older log's or history's "undone" flag stands for: its id is made from the
// grade's, so every machine that reads the flag makes the same undo.
UndoMark legacyUndoOf(const SyncedEvent& event);

// Whether `undo` may take back `target`: the same word, and made on the grade's own machine.
bool undoMatches(const UndoMark& undo, const SyncedEvent& target);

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

// The mark's clock: its own, or the start of its second for a mark without one.
std::int64_t starClock(const StarMark& mark);
// Whether `candidate` decides a word's star over `current` (later clock, then greater device,
// then greater id).
bool starMarkWins(const StarMark& candidate, const StarMark& current);
// The clock of a mark made at `wallTime` on a machine whose latest known mark has `latest`.
std::int64_t nextStarClock(WallTime wallTime, std::int64_t latest);

// Whether `candidate` decides an own word's Spanish over `current`, when two machines added
// the same English word: the one added first (earlier time, then smaller id).
bool ownWordWins(const OwnWordMark& candidate, const OwnWordMark& current);

// Whether `id` has the form every event and mark id has.
bool isSyncId(std::string_view id);

}  // namespace lexivo
