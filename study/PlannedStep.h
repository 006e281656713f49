#pragma once
// What a sitting worked out for one of its grades, carried to the store by the event that
// records it (StudyEvent::planned): the word's memory as the sitting had it, the memory the
// grade gave, and the model it scheduled with. The store keeps `after` as it is when its own
// row of the word is `from` and it schedules with `model` (so the scheduler's step is made
// once, and the memory the store returns is the one the sitting shows); otherwise it grades
// its row with its own model, and the sitting takes what the store kept (ReviewQueue::settle).
// An undo's plan says only what the sitting went back to (`after`): the store replays the word
// as always and its owner holds the result against it.

#include "study/MemoryModel.h"
#include "study/WordMemory.h"

namespace lexivo {

struct PlannedStep {
    WordMemory from;
    WordMemory after;
    MemoryModel model;
};

}  // namespace lexivo
