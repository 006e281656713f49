#pragma once
// A change the learner makes to the progress store, as the store's owner takes it: a study
// event (a grade, a card seen, an undo), a star set or taken off, or the order of new words
// drawn for the first review. Writes are applied in the order made; one that cannot reach the
// store is kept, and at the end of the run goes to the journal (ProgressJournal) with the rest.

#include <string>
#include <variant>
#include <vector>

#include "storage/SyncIds.h"
#include "study/StudyEvent.h"
#include "study/WallTime.h"

namespace lexivo {

class ProgressStore;

struct StarChange {
    std::string english;
    bool starred = false;
    WallTime time;
    std::string id{};  // the mark's id, as for StudyEvent::id
};

struct NewWordOrderChoice {
    std::vector<std::string> order;  // kept unless the store has one already
};

using ProgressWrite = std::variant<StudyEvent, StarChange, NewWordOrderChoice>;

// Gives an event or a star mark its id if it has none: made once, when the write is queued,
// it is the same in the journal and in the store.
inline void giveId(ProgressWrite& write) {
    if (auto* event = std::get_if<StudyEvent>(&write); event && event->id.empty()) event->id = newSyncId();
    if (auto* star = std::get_if<StarChange>(&write); star && star->id.empty()) star->id = newSyncId();
}

// Whether the write is a study event (what the learner calls an answer).
inline bool isStudyEvent(const ProgressWrite& write) { return std::holds_alternative<StudyEvent>(write); }

}  // namespace lexivo
