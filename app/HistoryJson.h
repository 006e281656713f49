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

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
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

// The same document written piece by piece, so that a history of millions of events never
// stands in memory whole: `eachEvent` hands the events to its argument one at a time, and
// `write` takes the text as it comes. It reads as historyJson's document does, field for field.
void writeHistoryJson(const std::function<void(const std::function<void(const SyncedEvent&)>&)>& eachEvent,
                      const std::vector<StarMark>& marks, const std::vector<OwnWordMark>& words,
                      const std::vector<DeviceFit>& fits, const std::function<void(std::string_view)>& write);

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

// What a streamed read of a history file found beside what it handed over.
struct HistoryStreamed {
    std::vector<DeviceFit> fits;  // a few at most: kept whole, to be merged after the events
    int skipped = 0;
    std::string firstSkipped;
    // Why the file is no history, to follow its name ("is not JSON (...)", ": not a Lexivo
    // history ..."); then events may have been handed over in part (a file read in one pass,
    // or one that changed between the passes), to be dropped.
    std::string problem;
};
inline constexpr std::size_t kHistoryBatch = 5000;

// Reads the history in `file` as readHistoryJson reads a document, without holding it: its own
// words go to `takeWords`, then its events and star marks to `takeBatch`, at most kHistoryBatch
// at a time, and its memory model choices stay in the result. A file whose "format", "version"
// and "words" come before its events and stars (as writeHistoryJson writes them) is read in one
// pass, handed over as it is read: a problem met later is in the result, and what was handed
// over must then be dropped whole (the import's one transaction). Any other file is read in two
// passes, the first checking its form and gathering its own words, and nothing is handed over
// when that one finds a problem. Should the one pass give up after handing something over (a
// form key met again after the events), `dropHanded` is called before the two passes begin.
// The file is opened without waiting and must be a regular file.
HistoryStreamed streamHistoryJson(
    const std::filesystem::path& file, const std::function<void(std::vector<OwnWordMark>&&)>& takeWords,
    const std::function<void(std::vector<SyncedEvent>&&, std::vector<StarMark>&&)>& takeBatch,
    const std::function<void()>& dropHanded);

}  // namespace lexivo
