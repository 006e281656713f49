#include "storage/FolderSync.h"

#include <sys/stat.h>

#include <set>
#include <stdexcept>
#include <system_error>

#include "storage/DeviceLog.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteError.h"
#include "study/CatalogueWords.h"
#include "support/Diagnostics.h"
#include "support/PrintableText.h"

namespace lexivo {
namespace {

// A catalogue word or one of the learner's own words.
bool isCatalogueWord(std::string_view english) { return !spanishFor(english).empty(); }

// The size of a regular file at `file`, or nothing (missing, or not a regular file).
std::optional<std::int64_t> regularFileSize(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return info.st_size;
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
        // A line of another log is taken when its word is known: the own words this store keeps
        // (their lines taken at an earlier pass) are known before any log is read.
        makeOwnWordsKnown(store_);
        try {
            writeOwnLog(report);
        } catch (const std::runtime_error& e) {
            // Nothing of ours goes out this time (kept for the next pass); what came in is still taken.
            report.problem = e.what();
        }
        const std::string own = ledger_.deviceId();
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
            const auto device = deviceOfLogName(entry.path().filename().string());
            if (!device || *device == own) continue;  // not a log, or this machine's
            readLog(*device, entry.path(), report);
        }
        if (ec) report.problem = "cannot list the sync folder " + folder_.string() + ": " + ec.message();
        if (report.fits > 0) followNewestFit(report);
    } catch (const SqliteError& e) {
        report.problem = "the progress store: " + std::string(e.what());
    } catch (const std::filesystem::filesystem_error& e) {
        report.problem = e.what();
    } catch (const std::runtime_error& e) {
        report.problem = e.what();
    }
    return report;
}

void FolderSync::writeOwnLog(SyncReport& report) {
    const auto file = folder_ / deviceLogName(ledger_.deviceId());
    const auto size = regularFileSize(file).value_or(0);
    // Gone, or shorter than this machine wrote it (a sync engine put an old copy back): the
    // whole history goes in again; readers skip what they have by its ids.
    if (size < ledger_.ownLogSize()) {
        ledger_.forgetOwnLog();
        store_.forgetLoggedFits();
    }
    const auto outgoing = ledger_.outgoing();
    if (!outgoing.empty()) {
        const auto newSize = appendToDeviceLog(file, logHeaderLine(ledger_.deviceId()), outgoing.lines);
        ledger_.markLogged(outgoing, newSize);
        report.written += static_cast<int>(outgoing.events.size() + outgoing.marks.size());
    }
    writeOwnFits(file, report);
}

// The memory model's choices made here go after the events, on lines of their own.
void FolderSync::writeOwnFits(const std::filesystem::path& file, SyncReport& report) {
    const auto fits = store_.fitsToLog();
    if (fits.empty()) return;
    std::string lines;
    std::vector<std::int64_t> rows;
    for (const auto& [row, fit] : fits) {
        lines += encodeLogLine(fit);
        rows.push_back(row);
    }
    const auto newSize = appendToDeviceLog(file, logHeaderLine(ledger_.deviceId()), lines);
    store_.markFitsLogged(rows);
    ledger_.markLogged({}, newSize);
    report.written += static_cast<int>(rows.size());
}

// Another machine's newer choice of parameters: the store folds its words with it, and the
// caller hands it on to what schedules (the recorder, the review).
void FolderSync::followNewestFit(SyncReport& report) {
    if (store_.followLatestFit()) report.newWeights = store_.memoryModel().weights;
}

void FolderSync::readLog(const std::string& device, const std::filesystem::path& file, SyncReport& report) {
    auto peer = ledger_.peer(device);
    const auto size = regularFileSize(file);
    if (!size) return;                   // a folder, a link or a FIFO with a log's name: nothing of ours
    if (*size < peer.offset) peer = {};  // replaced by a shorter file: read it all again
    if (peer.setAside || *size == peer.offset) return;
    auto opened = DeviceLogReader::open(file, peer.offset);
    if (!opened) {
        diag::systemLog("Could not read the sync log " + escapeControls(file.string()) + ": " + opened.error().message);
        return;
    }
    std::unique_ptr<DeviceLogReader> reader = std::move(*opened);
    ++report.logsRead;
    std::vector<SyncedEvent> events;
    std::vector<StarMark> marks;
    std::vector<OwnWordMark> words;
    // Own words this log brings are known to the lines after them, before their batch is merged.
    std::set<std::string, std::less<>> wordsOfThisLog;
    const auto known = [&](std::string_view english) {
        return isCatalogueWord(english) || wordsOfThisLog.contains(english);
    };
    std::string line;
    std::string firstRefusal;
    int refused = 0;
    auto flush = [&](const SyncLedger::Peer& after) {
        report.merged += ledger_.merge(events, marks, words, device, after);
        events.clear();
        marks.clear();
        words.clear();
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
        auto decoded = decodeLogLine(line, known);
        switch (decoded.kind) {
            case DecodedLogLine::Kind::Event:
                decoded.event.device = device;
                events.push_back(std::move(decoded.event));
                break;
            case DecodedLogLine::Kind::Star:
                decoded.star.device = device;
                marks.push_back(std::move(decoded.star));
                break;
            case DecodedLogLine::Kind::Word:
                decoded.word.device = device;
                wordsOfThisLog.insert(decoded.word.english);
                words.push_back(std::move(decoded.word));
                break;
            case DecodedLogLine::Kind::Fit:
                if (store_.mergeFit(decoded.fit, device)) ++report.fits;
                break;
            case DecodedLogLine::Kind::Note: break;
            case DecodedLogLine::Kind::Refused:
                ++refused;
                if (firstRefusal.empty()) firstRefusal = decoded.why;
                break;
            case DecodedLogLine::Kind::Damaged:
                // What came before the damage is kept; the rest waits until the file is replaced.
                flush({lineStart, true});
                ++report.setAside;
                diag::systemLog("Set the sync log " + escapeControls(file.string()) + " aside: at byte " +
                                std::to_string(lineStart) + ", " + decoded.why +
                                "; nothing more is read from it until it is replaced.");
                report.refused += refused;
                return;
        }
        if (events.size() + marks.size() + words.size() >= kBatchEvents) flush({reader->offset(), false});
    }
    flush({reader->offset(), false});
    report.refused += refused;
    if (refused > 0)
        diag::systemLog("Refused " + std::to_string(refused) + " line(s) of the sync log " +
                        escapeControls(file.string()) + " (first: " + firstRefusal + ").");
}

}  // namespace lexivo
