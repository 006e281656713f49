#include "storage/FolderSync.h"

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "storage/DeviceLog.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteError.h"
#include "study/CatalogueWords.h"
#include "study/VerbItem.h"
#include "support/Diagnostics.h"
#include "support/PrintableText.h"

namespace lexivo {
namespace {

// A catalogue word, one of the learner's own words, or a verb item's key (the drill leaves out
// a verb it cannot conjugate).
bool isKnownWord(std::string_view english) {
    return !spanishFor(english).empty() || parseVerbItemKey(english).has_value();
}

// The size of a regular file at `file`, or nothing (missing, or not a regular file).
std::optional<std::int64_t> regularFileSize(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return info.st_size;
}

std::optional<std::uint32_t> tailChecksum(const std::filesystem::path& file, std::int64_t offset) {
    return fileRegionChecksum(file, offset - std::min(offset, SyncLedger::kTailBytes), offset);
}

// Whether the file still holds what was read of it: as long, the same bytes before where reading
// stopped, and the damaged line found as it was (a mended one is read again).
bool stillAsRead(const std::filesystem::path& file, std::int64_t size, const SyncLedger::Peer& peer) {
    if (size < peer.offset) return false;
    if (peer.offset > 0 && peer.tailCrc && tailChecksum(file, peer.offset) != peer.tailCrc) return false;
    if (peer.damagedAt && fileRegionChecksum(file, *peer.damagedAt, peer.damagedEnd) != peer.damagedCrc) return false;
    return true;
}

// The ledger's failure, carried out of the pass to run(), which says it as the store's: what
// was merged before it stays merged.
class LedgerFailure : public std::runtime_error {
public:
    explicit LedgerFailure(const Error& error) : std::runtime_error(error.message) {}
};

template <class T>
T must(Expected<T> result) {
    if (!result) throw LedgerFailure(result.error());
    return std::move(*result);
}

void must(const Expected<>& result) {
    if (!result) throw LedgerFailure(result.error());
}

}  // namespace

FolderSync::FolderSync(ProgressStore& store, std::filesystem::path folder)
    : store_(store), ledger_(store), folder_(std::move(folder)) {}

SyncReport FolderSync::run() {
    SyncReport report;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) {
        report.problem = "the sync folder " + folder_.string() + " is not there";
        return report;
    }
    try {
        // A line of a log is taken when its word is known: the own words this store keeps
        // (their lines taken at an earlier pass) are known before any log is read.
        must(makeOwnWordsKnown(store_));
        claimDevice(report);
        for (const auto& log : logsInFolder(report)) readLog(log, report);
        report.merged += must(ledger_.takeWaiting());
        if (report.fits > 0) followNewestFit(report);
        try {
            writeOwnLog(report);
        } catch (const std::runtime_error& e) {
            // Nothing of ours goes out this time (kept for the next pass); what came in is taken.
            report.problem = e.what();
        }
    } catch (const LedgerFailure& e) {
        report.problem = "the progress store: " + std::string(e.what());
    } catch (const SqliteError& e) {
        report.problem = "the progress store: " + std::string(e.what());
    } catch (const std::filesystem::filesystem_error& e) {
        report.problem = e.what();
    } catch (const std::runtime_error& e) {
        report.problem = e.what();
    }
    return report;
}

void FolderSync::claimDevice(SyncReport& report) {
    const std::string before = must(ledger_.deviceId());
    report.oldDevice = must(ledger_.claimDevice(SyncLedger::placeOf(store_.file())));
    if (report.oldDevice)
        diag::systemLog("This progress store was synced from another place as device " + before +
                        " (a copied data folder); it syncs as device " + must(ledger_.deviceId()) +
                        " from now on, so that the two never share one log.");
}

// The logs and their conflict copies, in the order of their names (the folder's own order is
// the file system's): what is taken does not depend on it.
std::vector<FolderSync::LogFile> FolderSync::logsInFolder(SyncReport& report) {
    const std::string own = must(ledger_.deviceId());
    std::vector<LogFile> logs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (const auto device = deviceOfLogName(name))
            logs.push_back({*device, *device, entry.path(), *device == own ? Origin::OwnLog : Origin::OtherLog});
        else if (const auto copied = deviceOfConflictCopy(name))
            // What a copy of this machine's log holds that the log lost goes into the log again.
            logs.push_back({name, *copied, entry.path(), *copied == own ? Origin::Import : Origin::OtherLog});
    }
    if (ec) report.problem = "cannot list the sync folder " + folder_.string() + ": " + ec.message();
    std::sort(logs.begin(), logs.end(), [](const LogFile& a, const LogFile& b) { return a.path < b.path; });
    return logs;
}

void FolderSync::writeOwnLog(SyncReport& report) {
    const std::string own = must(ledger_.deviceId());
    const auto file = folder_ / deviceLogName(own);
    // Gone from the folder (deleted, or never copied back): everything it held goes in again.
    if (!regularFileSize(file) && must(ledger_.peer(own)).offset > 0) {
        must(ledger_.forgetOwnLog());
        store_.forgetLoggedFits();
    }
    const auto outgoing = must(ledger_.outgoing());
    // The memory model's choices made here go after the events, on lines of their own.
    const auto fits = store_.fitsToLog();
    if (outgoing.empty() && fits.empty()) return;
    std::string lines = outgoing.lines;
    std::vector<std::int64_t> fitRows;
    for (const auto& [row, fit] : fits) {
        lines += encodeLogLine(fit);
        fitRows.push_back(row);
    }
    const std::int64_t before = regularFileSize(file).value_or(0);
    const auto peer = must(ledger_.peer(own));
    const std::int64_t size = appendToDeviceLog(file, logHeaderLine(own), lines);
    // Read up to its end already: what was just written need not be read back.
    std::optional<SyncLedger::Peer> after;
    if (peer.offset == before) {
        after = peer;
        after->offset = size;
        after->tailCrc = tailChecksum(file, size);
    }
    must(ledger_.markLogged(outgoing, after));
    store_.markFitsLogged(fitRows);
    report.written += static_cast<int>(outgoing.count() + fitRows.size());
}

// Another machine's newer choice of parameters: the store folds its words with it, and the
// caller hands it on to what schedules (the recorder, the review).
void FolderSync::followNewestFit(SyncReport& report) {
    if (store_.followLatestFit()) report.newWeights = store_.memoryModel().weights;
}

void FolderSync::readLog(const LogFile& log, SyncReport& report) {
    const auto size = regularFileSize(log.path);
    if (!size) return;  // a folder, a link or a FIFO with a log's name: nothing of ours
    auto peer = must(ledger_.peer(log.key));
    if (!stillAsRead(log.path, *size, peer)) {
        // This machine's log lost what was written to it: it all goes in again, bar what is there.
        if (log.origin == Origin::OwnLog) {
            must(ledger_.forgetOwnLog());
            store_.forgetLoggedFits();
        }
        peer = {};
        ++report.readAgain;
    }
    if (*size == peer.offset) return;
    auto opened = DeviceLogReader::open(log.path, peer.offset);
    if (!opened) {
        diag::systemLog("Could not read the sync log " + escapeControls(log.path.string()) + ": " +
                        opened.error().message);
        return;
    }
    std::unique_ptr<DeviceLogReader> reader = std::move(*opened);
    ++report.logsRead;
    SyncBatch batch;
    batch.origin = log.origin;
    SyncLedger::Peer after = peer;
    std::string line;
    std::string firstRefusal;
    int refused = 0;
    int damaged = 0;
    // What is new in the log goes in as one transaction (SyncLedger::Batches), read a batch at a
    // time: a word it takes out of order is replayed once at the end, not once a batch (which
    // grew with the square of a long log that interleaves with the store's history), and into a
    // store that holds no events the index by word is built once at the end. Cut short, nothing
    // is kept and the next pass reads the log from where it was read before.
    SyncLedger::Batches whole(ledger_);
    auto flush = [&] {
        after.offset = reader->offset();
        after.tailCrc = tailChecksum(log.path, after.offset);
        must(whole.merge(batch));
        batch.clear();
    };
    for (;;) {
        const std::int64_t lineStart = reader->offset();
        const auto next = reader->next(line);
        if (next == DeviceLogReader::Next::End) break;
        if (next == DeviceLogReader::Next::TooLong) {
            ++refused;
            if (firstRefusal.empty()) firstRefusal = "a line longer than " + std::to_string(kMaxLineBytes) + " bytes";
            continue;
        }
        auto decoded = decodeLogLine(line, isKnownWord);
        const std::string device = decoded.device.value_or(log.device);
        if (!batch.take(decoded, device)) {  // not an event, an undo or a star mark
            switch (decoded.kind) {
                case DecodedLogLine::Kind::Word:
                    decoded.word.device = device;
                    batch.words.push_back(std::move(decoded.word));
                    break;
                case DecodedLogLine::Kind::Fit:
                    if (store_.mergeFit(decoded.fit, device)) ++report.fits;  // known already: its own log
                    break;
                case DecodedLogLine::Kind::Waiting: {
                    const std::string& id = decoded.event.id.empty()
                                                ? (decoded.undo.id.empty() ? decoded.star.id : decoded.undo.id)
                                                : decoded.event.id;
                    batch.waiting.push_back({id, decoded.english, log.device, log.origin, line});
                    break;
                }
                case DecodedLogLine::Kind::Event:
                case DecodedLogLine::Kind::Undo:
                case DecodedLogLine::Kind::Star:  // taken above
                case DecodedLogLine::Kind::Note: break;
                case DecodedLogLine::Kind::Refused:
                    ++refused;
                    if (firstRefusal.empty()) firstRefusal = decoded.why;
                    break;
                case DecodedLogLine::Kind::Damaged:
                    // Skipped, and the rest read on; the first one is remembered, so that a log whose
                    // damage is mended (an engine's next copy) is read again.
                    if (damaged++ == 0 && !after.damagedAt) {
                        if (const auto crc = fileRegionChecksum(log.path, lineStart, reader->offset())) {
                            after.damagedAt = lineStart;
                            after.damagedEnd = reader->offset();
                            after.damagedCrc = *crc;
                        }
                    }
                    break;
            }
        }
        if (batch.size() >= kBatchEvents) flush();
    }
    flush();
    report.merged += must(whole.commit(log.key, after));
    report.refused += refused;
    report.damaged += damaged;
    if (damaged > 0)
        diag::systemLog("Skipped " + std::to_string(damaged) + " damaged line(s) of the sync log " +
                        escapeControls(log.path.string()) + " and read on.");
    if (refused > 0)
        diag::systemLog("Refused " + std::to_string(refused) + " line(s) of the sync log " +
                        escapeControls(log.path.string()) + " (first: " + firstRefusal + ").");
}

}  // namespace lexivo
