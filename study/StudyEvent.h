#pragma once
// One moment of study of one word: where it happened and how it was graded. A word that was
// only shown (a flash card) has no grade and leaves its schedule as it is. An event may also
// take back the last grade the word had from its source (undo): the grade is kept, marked
// undone, and the word's memory is what the grades not undone give.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "study/Grade.h"
#include "study/WallTime.h"
#include "study/WordMemory.h"

namespace lexivo {

struct PlannedStep;  // study/PlannedStep.h

// Verbs: the conjugation drill, whose events are of verb items (study/VerbItem), not words.
enum class StudySource { Quiz, Match, Flash, Review, Verbs };

// "quiz", "match", "flash", "review", "verbs": the names stored.
std::string_view sourceName(StudySource source);
std::optional<StudySource> sourceFromName(std::string_view name);

struct StudyEvent {
    std::string english;  // the catalogue's English word: the word's key
    WallTime time;
    StudySource source = StudySource::Quiz;
    std::optional<Grade> grade;    // none: seen only
    bool undoesLastGrade = false;  // takes back the word's last grade from `source`; no grade of its own
    // The event's id (storage/SyncIds), or empty: the store makes one when it records the
    // event. One given already (a journal line) makes recording it twice record it once.
    std::string id{};
    // What the sitting that graded the word worked out for it (study/PlannedStep), or nothing:
    // the store grades the word from its row. Held, not copied, by the copies of the event its
    // owner makes; never kept in a file (a journal line, a sync log): an event read back has none.
    std::shared_ptr<const PlannedStep> planned{};
};

// Whether a grade from `source` may bring a new word into review: only the review's. The games
// and the typing quiz only grade words the learner already reviews; a new word's grade there is
// kept as seen only, so they never spend the day's new words nor schedule a word never studied.
bool gradesNewWords(StudySource source);

// A graded event, as reports read it.
struct GradedReview {
    std::string english;
    WallTime time;
    Grade grade;
};

// An event as kept, with the word's memory after it.
struct RecordedEvent {
    StudyEvent event;
    WordMemory after;
    bool undone = false;  // taken back: counts for nothing
};

}  // namespace lexivo
