#pragma once
// A device log: the file "lexivo-<device>.log" in the sync folder where one machine appends
// what it studies, and which every other machine reads. Only its own machine writes it, so a
// folder-sync engine never meets two writers. One line per event or star mark, tab-separated,
// ending in a CRC-32 of what comes before it:
//
//   E <id> <unix time> <english> <source> <grade 0-4, 0 seen only> <undone 0/1> <crc>
//   S <id> <unix time> <english> <starred 0/1> <crc>
//   W <id> <unix time> <english> <spanish> <first 0/1> <crc>      (an own word)
//   F <unix time> <reviews> <w0 … w20, space-separated> <crc>     (the memory model's parameters chosen)
//
// An event taken back is written again, whole, with undone 1. Lines starting with '#' are notes
// for people (the first line names the device). Reading is bounded: a line is read up to
// kMaxLineBytes and a longer one is skipped without being kept, so a hostile file cannot take
// the program's memory; a last line without its newline (a sync engine still writing) is left
// for the next read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "study/FsrsFit.h"
#include "study/SyncMerge.h"
#include "support/Expected.h"

namespace lexivo {

inline constexpr std::size_t kMaxLineBytes = 1024;

// "lexivo-<device>.log"; and the device a file name belongs to, for names of that form only.
std::string deviceLogName(std::string_view device);
std::optional<std::string> deviceOfLogName(std::string_view fileName);

std::string encodeLogLine(const SyncedEvent& event);
std::string encodeLogLine(const StarMark& mark);
std::string encodeLogLine(const OwnWordMark& word);
std::string encodeLogLine(const KeptFit& fit);
std::string logHeaderLine(std::string_view device);

struct DecodedLogLine {
    enum class Kind {
        Event,
        Star,
        Word,
        Fit,      // parameters chosen on that machine (the newest choice wins everywhere)
        Note,     // '#' or empty: nothing to take
        Refused,  // whole and checked, but not something this program takes (a word it does not know)
        Damaged,  // not a line this program wrote: a broken checksum or form
    };
    Kind kind = Kind::Note;
    SyncedEvent event;
    StarMark star;
    OwnWordMark word;
    KeptFit fit;
    std::string why;  // for Refused and Damaged
};

// `knownWord` says whether an event's or mark's word may be taken (a catalogue or own word); an
// own word's line is taken when its English is no catalogue word and both sides are plain text.
DecodedLogLine decodeLogLine(std::string_view line, const std::function<bool(std::string_view)>& knownWord);

// Reads whole lines of a file from a byte offset on. The file is opened without waiting and
// must be a regular file.
class DeviceLogReader {
public:
    enum class Next { Line, TooLong, End };

    // Fails with the system's reason when the file cannot be read.
    static Expected<std::unique_ptr<DeviceLogReader>> open(const std::filesystem::path& file, std::int64_t offset);
    ~DeviceLogReader();
    DeviceLogReader(const DeviceLogReader&) = delete;
    DeviceLogReader& operator=(const DeviceLogReader&) = delete;

    // The next whole line (without its newline), a line too long (skipped), or the end: the end
    // of the file or a last line still without its newline. Throws std::runtime_error on a read
    // error.
    Next next(std::string& line);
    // Where the next whole line starts: the offset to read from next time.
    std::int64_t offset() const { return offset_; }
    std::int64_t size() const { return size_; }

private:
    DeviceLogReader(int fd, std::int64_t offset, std::int64_t size);
    bool fill();

    int fd_;
    std::int64_t offset_;
    std::int64_t size_;
    std::string buffer_;
    std::size_t start_ = 0;  // of the unread part of buffer_
    bool eof_ = false;
};

// Appends `lines` to this machine's own log, made when missing (with `header` first), and syncs
// it to the disk. A half line a crash left at its end is cut off first. Returns the file's new
// size; throws std::runtime_error when it cannot be written (nothing of `lines` is then kept
// as written).
std::int64_t appendToDeviceLog(const std::filesystem::path& file, std::string_view header, std::string_view lines);

}  // namespace lexivo
