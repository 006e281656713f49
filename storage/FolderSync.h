#pragma once
// One pass of syncing through a folder that a sync engine (or a network share, or a USB
// stick) keeps the same on every machine: this machine's new events and star marks go to the
// end of its own log there, and the logs of the other machines are read from where the last
// pass stopped and merged into the store. Bounded whatever the folder holds: lines are read
// one at a time and merged in batches; a hostile line is refused on its own; a log damaged
// before its last line is set aside (one system-log line) and read no further until it is
// replaced; a log that disappears takes nothing away.
//
//     FolderSync sync(*store, "/home/me/Sync/lexivo");
//     const SyncReport report = sync.run();

#include <filesystem>
#include <optional>
#include <string>

#include "storage/SyncLedger.h"
#include "study/FsrsFit.h"

namespace lexivo {

class ProgressStore;

struct SyncReport {
    SyncLedger::Merged merged;
    int written = 0;                     // lines added to this machine's log
    int refused = 0;                     // lines of other logs not taken
    int logsRead = 0;                    // other machines' logs read
    int setAside = 0;                    // logs found damaged in this pass
    int fits = 0;                        // memory model choices taken from other logs
    // The parameters to schedule with when the pass changed them (another machine's newer choice).
    std::optional<FsrsWeights> newWeights;
    std::optional<std::string> problem;  // why the pass could not be made
};

class FolderSync {
public:
    static constexpr std::size_t kBatchEvents = 5000;

    FolderSync(ProgressStore& store, std::filesystem::path folder);
    SyncReport run();

private:
    void writeOwnLog(SyncReport& report);
    void readLog(const std::string& device, const std::filesystem::path& file, SyncReport& report);
    void writeOwnFits(const std::filesystem::path& file, SyncReport& report);
    void followNewestFit(SyncReport& report);

    ProgressStore& store_;
    SyncLedger ledger_;
    std::filesystem::path folder_;
};

}  // namespace lexivo
