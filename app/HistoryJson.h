#pragma once
// The whole history as one JSON document, for moving it by hand between machines:
//
//   {"format": "lexivo-history", "version": 1,
//    "events": [{"id", "device", "english", "time" (Unix seconds), "source", "grade" (1-4 or
//                null: seen only), "undone"}...],
//    "stars":  [{"id", "device", "english", "time", "starred", "clock" (ms; older files have none)}...],
//    "words":  [{"id", "device", "english", "spanish", "time", "first"}...],   (own words)
//    "fits":   [{"device", "time", "reviews", "parameters" (21 numbers)}...]}  (the memory
//              model's choices, the newest winning; files without the list are read as before)
//
// Reading checks every entry's type and form; an entry that is not right (or names a word
// not in the catalogue or among the own words) is skipped and counted, the rest taken.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "study/FsrsFit.h"
#include "study/SyncMerge.h"

namespace lexivo {

// A memory model's choice with the machine it was made on.
struct DeviceFit {
    KeptFit fit;
    std::string device;
};

nlohmann::json historyJson(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                           const std::vector<OwnWordMark>& words, const std::vector<DeviceFit>& fits = {});

struct HistoryRead {
    std::vector<SyncedEvent> events;
    std::vector<StarMark> marks;
    std::vector<OwnWordMark> words;
    std::vector<DeviceFit> fits;
    int skipped = 0;
    std::string firstSkipped;  // what was wrong with the first entry skipped
    std::string problem;       // the document as a whole is not a history: nothing taken
};

HistoryRead readHistoryJson(const nlohmann::json& document);

}  // namespace lexivo
