#pragma once
// A long history made quickly: older events put before a progress store's first one, as an
// import of many years would bring, until the store holds a given number of events. Each is a
// graded review of one of the store's words (in turn), a minute before the one after it, with
// an id and the store's device as every recorded event has (so that a sync carries it); the
// words' memories stay what the store's own events made them. Plain SQL in one transaction:
// the simulated learner would take many minutes for millions of events.
//
//     padHistory(documents / ProgressStore::kFileName, 3'000'000);

#include <cstdint>
#include <filesystem>

namespace lexivo {

// Returns how many events were added (none when the store holds `total` already, or has no
// word to review). Throws SqliteError when the store cannot be written.
std::int64_t padHistory(const std::filesystem::path& store, std::int64_t total);

}  // namespace lexivo
