#pragma once
// One pass of syncing through a folder that a sync engine (or a network share, or a USB
// stick) keeps the same on every machine. Every log there is read from where the last pass
// stopped, this machine's own and the conflict copies an engine leaves included, and merged
// into the store by id; then what the store holds that no log has yet goes to the end of this
// machine's log. A log that no longer is what was read (shorter, rewritten, an old copy put
// back, a damaged line mended) is read again from its start, taking only what is new. Bounded
// whatever the folder holds: lines are read one at a time and merged in batches; a line that
// fails its checksum is skipped and counted, and reading goes on; a hostile line is refused on
// its own; a line whose word is not known yet waits in the store for the word; a log that
// disappears takes nothing away. A store found in another place than where it synced last (a
// copied data folder) takes a new device id first, and says so.
//
//     FolderSync sync(*store, "/home/me/Sync/lexivo");
//     const SyncReport report = sync.run();

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/SyncLedger.h"
#include "study/FsrsFit.h"

namespace lexivo {

class ProgressStore;

struct SyncReport {
    SyncLedger::Merged merged;
    int written = 0;                       // lines added to this machine's log
    int refused = 0;                       // lines of logs not taken (and never to be)
    int damaged = 0;                       // lines that failed their checksum, skipped
    int logsRead = 0;                      // logs read
    int readAgain = 0;                     // logs read again from their start
    std::optional<std::string> oldDevice;  // the device id this copy gave up
    int fits = 0;                          // memory model choices taken from other logs
    // The parameters to schedule with when the pass changed them (another machine's newer choice).
    std::optional<FsrsWeights> newWeights;
    std::optional<std::string> problem;  // why the pass could not be made
};

class FolderSync {
public:
    // Lines merged in one transaction: fewer, larger batches write each page of the index by word
    // fewer times (a million events merge 1.7 times faster than in batches of 20,000), for about
    // 10 MB more memory, the same at any length of log.
    static constexpr std::size_t kBatchEvents = 50000;

    FolderSync(ProgressStore& store, std::filesystem::path folder);
    SyncReport run();

private:
    struct LogFile {
        std::string key;     // of its sync_peers row: the device, or a conflict copy's name
        std::string device;  // whose lines it holds
        std::filesystem::path path;
        Origin origin;
    };
    void claimDevice(SyncReport& report);
    std::vector<LogFile> logsInFolder(SyncReport& report);
    void writeOwnLog(SyncReport& report);
    void readLog(const LogFile& log, SyncReport& report);
    void followNewestFit(SyncReport& report);

    ProgressStore& store_;
    SyncLedger ledger_;
    std::filesystem::path folder_;
};

}  // namespace lexivo
