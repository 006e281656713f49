#pragma once
// What a word's memory is computed with: the scheduler's parameters (w0 … w20) and the
// learner's desired retention. A word's memory (stability, difficulty, due) is a fold of its
// history: the memory its events not undone give, replayed in order through a scheduler made
// from the model (foldHistory). The stored memories are a cache of that fold; the progress
// store keeps the model they were folded with and folds every word again when the model
// changes (ProgressStore::useMemoryModel, ProgressRecorder::useMemoryModel).
//
// The program schedules with one model at a time, set at launch from the preferences and
// whenever the learner changes the retention or fitted parameters are kept:
//
//     MemoryModel model = currentMemoryModel();
//     model.weights = fitted;                                // FsrsScheduler::Weights
//     setCurrentMemoryModel(model);                          // the review's intervals follow
//     if (recorder) recorder->useMemoryModel(model);         // the store's owner, handed down:
//                                                            // every word refolded on its thread
//
//     std::vector<SyncedEvent> history = ...;                // one word's events
//     std::vector<WordMemory> afterEach;
//     const WordMemory memory = foldHistory(history, model, &afterEach);

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/FsrsScheduler.h"
#include "study/SyncMerge.h"
#include "study/WordMemory.h"

namespace lexivo {

struct MemoryModel {
    FsrsScheduler::Weights weights = FsrsScheduler::kDefaultWeights;
    double retention = FsrsScheduler::kDefaultRetention;

    FsrsScheduler scheduler() const { return FsrsScheduler(weights, retention); }
    bool operator==(const MemoryModel&) const = default;
};

// The model as text, and back: 21 weights and the retention, each to 17 significant digits so
// that the text gives the same doubles back. Nothing when the text is not such a list.
std::string memoryModelText(const MemoryModel& model);
std::optional<MemoryModel> memoryModelFromText(std::string_view text);

// The memory a word's events give with `model`: replayed in order (sorted here, see
// replayInOrder); undone events count for nothing. With `afterEach`, the memory after each
// event in the sorted order.
WordMemory foldHistory(std::vector<SyncedEvent>& events, const MemoryModel& model,
                       std::vector<WordMemory>* afterEach = nullptr);

// The model the program schedules with now (thread-safe): the defaults until one is set.
MemoryModel currentMemoryModel();
void setCurrentMemoryModel(const MemoryModel& model);

}  // namespace lexivo
