#pragma once
// A device log: the file "lexivo-<device>.log" in the sync folder where one machine appends
// what it holds that no log has yet, and which every machine reads (its own too). Only its own
// machine writes it, so a folder-sync engine never meets two writers. One line per event or
// mark, tab-separated, ending in a CRC-32 of what comes before it:
//
//   E <id> <unix time> <english> <source> <grade 0-4, 0 seen only> <undone 0/1> <crc>
//   U <id> <unix time> <grade's id> <english> <crc>                (a grade taken back)
//   M <id> <clock, ms> <english> <starred 0/1> <crc>                (a star mark)
//   W <id> <unix time> <english> <spanish> <first 0/1> <crc>       (an own word)
//   C <device> <one of the lines above without its crc> <crc>      (made on another machine)
//   S <id> <unix time> <english> <starred 0/1> <crc>               (a star mark, older logs)
//
// Lines never change once written. Older logs took a grade back by writing its E line again
// with undone 1; such a line reads as the grade and its undo. A line of an older program's log
// reads as it did; an older program refuses the newer kinds one line at a time. Lines starting
// with '#' are notes for people (the first line names the device). Reading is bounded: a line
// is read up to kMaxLineBytes and a longer one is skipped without being kept, so a hostile
// file cannot take the program's memory; a last line without its newline (a sync engine still
// writing) is left for the next read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "study/SyncMerge.h"
#include "support/Expected.h"

namespace lexivo {

inline constexpr std::size_t kMaxLineBytes = 1024;

// "lexivo-<device>.log"; and the device a file name belongs to, for names of that form only.
std::string deviceLogName(std::string_view device);
std::optional<std::string> deviceOfLogName(std::string_view fileName);
// The device whose log `fileName` is a copy of, as sync engines name the copy they keep when two
// versions of a file met ("lexivo-<device>.sync-conflict-20270104-101500-ABCDEFG.log",
// "lexivo-<device> (conflicted copy 2027-01-04).log", "lexivo-<device>(1).log"): a name that
// starts as the device's log does and ends in ".log". Nothing for the log itself.
std::optional<std::string> deviceOfConflictCopy(std::string_view fileName);

// A line for the log of `logDevice`: one made elsewhere (its device is another) is carried in
// a C line that names its device.
std::string encodeLogLine(const SyncedEvent& event, std::string_view logDevice = {});
std::string encodeLogLine(const UndoMark& undo, std::string_view logDevice = {});
std::string encodeLogLine(const StarMark& mark, std::string_view logDevice = {});
std::string encodeLogLine(const OwnWordMark& word, std::string_view logDevice = {});
std::string logHeaderLine(std::string_view device);

struct DecodedLogLine {
    enum class Kind {
        Event,    // `event`; with undone set (an older log's undo), the grade and its undo
        Undo,
        Star,
        Word,
        Note,     // '#' or empty: nothing to take
        Waiting,  // whole and checked, of a word not known yet that may be an own word to come
        Refused,  // whole and checked, but not something this program takes
        Damaged,  // not a line this program wrote: a broken checksum or form
    };
    Kind kind = Kind::Note;
    SyncedEvent event;
    UndoMark undo;
    StarMark star;
    OwnWordMark word;
    std::string english;                // the word of any line but a note
    std::optional<std::string> device;  // a C line's: the line was made there
    std::string why;                    // for Waiting, Refused and Damaged
};

// `knownWord` says whether an event's or mark's word may be taken (a catalogue or own word); an
// own word's line is taken when its English is no catalogue word and both sides are plain text.
// The device of what is decoded is left empty unless the line names it (C).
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

// The CRC-32 of the bytes [from, to) of `file`, or nothing when they cannot all be read (the
// file is shorter, gone or not a regular file). Reads without waiting.
std::optional<std::uint32_t> fileRegionChecksum(const std::filesystem::path& file, std::int64_t from, std::int64_t to);

// Appends `lines` to this machine's own log, made when missing (with `header` first), and syncs
// it to the disk. A half line a crash left at its end is cut off first. Returns the file's new
// size; throws std::runtime_error when it cannot be written (nothing of `lines` is then kept
// as written).
std::int64_t appendToDeviceLog(const std::filesystem::path& file, std::string_view header, std::string_view lines);

}  // namespace lexivo
