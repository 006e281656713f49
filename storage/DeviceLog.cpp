/*
 * Turns study events, undos, star marks and own words into checksummed lines of tab-separated
 * text, and such lines back into records. The encoders build a body, put the origin device in
 * front when it is not the log's own, and seal it; decodeLogLine undoes these steps in reverse.
 * DeviceLogReader hands out lines from a byte offset and appendToDeviceLog adds them at the end,
 * and both take the newline as the sign of a finished line.
 */
#include "storage/DeviceLog.h"

#include "study/CatalogueWords.h"
#include "study/WordList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace lexivo {
namespace {

constexpr std::string_view kPrefix = "lexivo-";
constexpr std::string_view kSuffix = ".log";
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;
constexpr std::size_t kMaxWordBytes = 200;

// Padded with zeros to eight lowercase hex digits, so that decodeLogLine can compare it as text;
// the ninth char of the buffer is for the terminator.
std::string checksum(std::string_view text) {
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
    return hex;
}

std::string sealed(const std::string& body) { return body + '\t' + checksum(body) + '\n'; }

// Empty fields are kept, and an empty text gives one empty part, so f[0] exists in every result.
// The parts are views into the caller's line and must not outlive it.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto tab = line.find('\t');
        parts.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return parts;
        line.remove_prefix(tab + 1);
    }
}

// Accepts the text only when the whole of it is a number that fits: "12x", "+5" and an empty field
// give nothing, while "-5" passes and is left to the range checks.
std::optional<std::int64_t> number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<bool> flag(std::string_view text) {
    if (text == "0") return false;
    if (text == "1") return true;
    return std::nullopt;
}

// Whether the time is one the program can date (years 1970 to 9999).
bool plausibleTime(std::int64_t seconds) { return seconds >= 0 && seconds < std::int64_t{253402300800}; }

DecodedLogLine damaged(std::string why) {
    DecodedLogLine line;
    line.kind = DecodedLogLine::Kind::Damaged;
    line.why = std::move(why);
    return line;
}

// For a line that is intact but whose content is not accepted, such as a grade of 7; a grade of
// "x" cannot be parsed and counts as damaged instead.
DecodedLogLine refused(std::string why) {
    DecodedLogLine line;
    line.kind = DecodedLogLine::Kind::Refused;
    line.why = std::move(why);
    return line;
}

using Fields = std::vector<std::string_view>;

// Fields: E, id, time, English word, source, grade (0 for none), undone flag, and the empty piece
// after the last tab, which makes eight.
DecodedLogLine decodeEvent(const Fields& f) {
    if (f.size() != 8) return damaged("an event line without its eight fields");
    const auto time = number(f[2]);
    const auto grade = number(f[5]);
    const auto undone = flag(f[6]);
    if (!isSyncId(f[1]) || !time || !grade || !undone) return damaged("an event line with a broken field");
    DecodedLogLine line;
    line.kind = DecodedLogLine::Kind::Event;
    line.event.id = std::string(f[1]);
    line.event.english = std::string(f[3]);
    line.event.undone = *undone;
    const auto source = sourceFromName(f[4]);
    if (!source || !plausibleTime(*time) || *grade < 0 || *grade > 4)
        return refused("an event this program does not know");
    line.event.source = *source;
    line.event.time = wallTimeFromUnix(*time);
    if (*grade != 0) line.event.grade = gradeFromValue(static_cast<long>(*grade));
    line.english = line.event.english;
    return line;
}

// f[1] is the undo's own id and f[3] that of its target; the word in f[4] is checked later, by
// decodeLogLine.
DecodedLogLine decodeUndo(const Fields& f) {
    if (f.size() != 6) return damaged("an undo line without its six fields");
    const auto time = number(f[2]);
    if (!isSyncId(f[1]) || !time || !isSyncId(f[3])) return damaged("an undo line with a broken field");
    if (!plausibleTime(*time)) return refused("an undo with a time out of range");
    DecodedLogLine line;
    line.kind = DecodedLogLine::Kind::Undo;
    line.undo = {std::string(f[1]), {}, std::string(f[3]), std::string(f[4]), wallTimeFromUnix(*time)};
    line.english = line.undo.english;
    return line;
}

// M lines carry a clock in thousandths of a second, S lines plain seconds. The clock 1700000000123
// gives the time 1700000000 and is kept whole in the mark; a mark from an S line gets clock 0.
DecodedLogLine decodeStar(const Fields& f, bool withClock) {
    if (f.size() != 6) return damaged("a star line without its six fields");
    const auto time = number(f[2]);
    const auto starred = flag(f[4]);
    if (!isSyncId(f[1]) || !time || !starred) return damaged("a star line with a broken field");
    const std::int64_t seconds = withClock ? *time / 1000 : *time;
    // The division rounds towards zero, so a clock of -5 would become second 0 and pass
    // plausibleTime; the test on the raw value catches it, and leaves 0 to marks without a clock.
    if (!plausibleTime(seconds) || (withClock && *time <= 0)) return refused("a star mark with a time out of range");
    DecodedLogLine line;
    line.kind = DecodedLogLine::Kind::Star;
    line.star = {std::string(f[1]), {}, std::string(f[3]), wallTimeFromUnix(seconds), *starred,
                 withClock ? *time : 0};
    line.english = line.star.english;
    return line;
}

DecodedLogLine decodeWord(const Fields& f) {
    if (f.size() != 7) return damaged("an own word's line without its seven fields");
    const auto time = number(f[2]);
    const auto first = flag(f[5]);
    if (!isSyncId(f[1]) || !time || !first) return damaged("an own word's line with a broken field");
    if (!plausibleTime(*time) || f[3].empty() || f[4].empty() || f[3].size() > kMaxWordBytes ||
        f[4].size() > kMaxWordBytes || !isPlainWordText(f[3]) || !isPlainWordText(f[4]))
        return refused("an own word that is not plain text");
    if (inCatalogue(f[3])) return refused("an own word the catalogue has");
    DecodedLogLine line;
    line.kind = DecodedLogLine::Kind::Word;
    line.word = {std::string(f[1]), {}, std::string(f[3]), std::string(f[4]), wallTimeFromUnix(*time), *first};
    line.english = line.word.english;
    return line;
}

DecodedLogLine decodeFields(const Fields& f) {
    if (f[0] == "E") return decodeEvent(f);
    if (f[0] == "U") return decodeUndo(f);
    if (f[0] == "M") return decodeStar(f, true);
    if (f[0] == "S") return decodeStar(f, false);
    if (f[0] == "W") return decodeWord(f);
    return refused("a kind of line this program does not know");
}

// Whether a word not known now may become known: an own word another line is still to bring.
bool mayBecomeKnown(std::string_view english) {
    // These conditions mirror what decodeWord asks of an English word: if one side changes, so
    // must the other, or lines would wait for a word that can never be accepted.
    return !english.empty() && english.size() <= kMaxWordBytes && isPlainWordText(english) && !inCatalogue(english);
}

// Names the origin only when it is known and differs: an event of device B in the log of A starts
// with C, B, E. It runs before sealed, so the checksum covers the prefix too.
std::string carried(std::string_view logDevice, const std::string& device, std::string body) {
    if (device.empty() || device == logDevice) return body;
    return "C\t" + device + '\t' + body;
}

}  // namespace

std::string deviceLogName(std::string_view device) {
    return std::string(kPrefix) + std::string(device) + std::string(kSuffix);
}

std::optional<std::string> deviceOfLogName(std::string_view fileName) {
    if (!fileName.starts_with(kPrefix) || !fileName.ends_with(kSuffix)) return std::nullopt;
    const auto device = fileName.substr(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
    if (!isSyncId(device)) return std::nullopt;
    return std::string(device);
}

std::optional<std::string> deviceOfConflictCopy(std::string_view fileName) {
    constexpr std::size_t kIdLength = 32;
    if (!fileName.starts_with(kPrefix) || !fileName.ends_with(kSuffix)) return std::nullopt;
    // A name of 7 + 32 + 4 = 43 characters has nothing between id and suffix and is a plain log
    // name; from 44 on, the character read below lies before the suffix.
    if (fileName.size() <= kPrefix.size() + kIdLength + kSuffix.size()) return std::nullopt;
    const auto device = fileName.substr(kPrefix.size(), kIdLength);
    if (!isSyncId(device)) return std::nullopt;
    // What follows the id is the engine's: never a character of an id (another, longer name).
    const char after = fileName[kPrefix.size() + kIdLength];
    if ((after >= '0' && after <= '9') || (after >= 'a' && after <= 'f')) return std::nullopt;
    return std::string(device);
}

// decodeEvent reads these fields by index, so both change together. The word is written without
// escaping: a tab or newline in it would break the line's form.
std::string encodeLogLine(const SyncedEvent& event, std::string_view logDevice) {
    // Written as taken back was the older logs' undo; an undo is now a line of its own.
    return sealed(carried(logDevice, event.device,
                          "E\t" + event.id + '\t' + std::to_string(unixSeconds(event.time)) + '\t' + event.english +
                              '\t' + std::string(sourceName(event.source)) + '\t' +
                              std::to_string(event.grade ? gradeValue(*event.grade) : 0) + '\t' +
                              (event.undone ? "1" : "0")));
}

std::string encodeLogLine(const UndoMark& undo, std::string_view logDevice) {
    return sealed(carried(logDevice, undo.device,
                          "U\t" + undo.id + '\t' + std::to_string(unixSeconds(undo.time)) + '\t' + undo.target +
                              '\t' + undo.english));
}

std::string encodeLogLine(const StarMark& mark, std::string_view logDevice) {
    return sealed(carried(logDevice, mark.device,
                          "M\t" + mark.id + '\t' + std::to_string(starClock(mark)) + '\t' + mark.english + '\t' +
                              (mark.starred ? "1" : "0")));
}

std::string encodeLogLine(const OwnWordMark& word, std::string_view logDevice) {
    return sealed(carried(logDevice, word.device,
                          "W\t" + word.id + '\t' + std::to_string(unixSeconds(word.time)) + '\t' + word.english +
                              '\t' + word.spanish + '\t' + (word.first ? "1" : "0")));
}

std::string logHeaderLine(std::string_view device) {
    return "# Lexivo progress log of device " + std::string(device) + ". Written by that device only.\n";
}

// Expects the line without its newline. The checksum comes before any field is trusted, and the
// word comes last, since only a decoded line has one to ask knownWord about.
DecodedLogLine decodeLogLine(std::string_view line, const std::function<bool(std::string_view)>& knownWord) {
    if (line.empty() || line.starts_with('#')) return {};
    const auto lastTab = line.rfind('\t');
    if (lastTab == std::string_view::npos || checksum(line.substr(0, lastTab)) != line.substr(lastTab + 1))
        return damaged("a line whose checksum does not match");
    auto f = fields(line.substr(0, lastTab + 1));  // the checksum as an empty last field
    std::optional<std::string> device;
    if (f[0] == "C") {
        // Only one carrier prefix is allowed, so a second C is damage. Three fields at least leave
        // an f[0] for decodeFields once two are taken off.
        if (f.size() < 3 || !isSyncId(f[1]) || f[2] == "C") return damaged("a carried line with a broken field");
        device = std::string(f[1]);
        f.erase(f.begin(), f.begin() + 2);
    }
    DecodedLogLine decoded = decodeFields(f);
    decoded.device = std::move(device);
    switch (decoded.kind) {
        case DecodedLogLine::Kind::Event:
        case DecodedLogLine::Kind::Undo:
        case DecodedLogLine::Kind::Star:
            if (knownWord(decoded.english)) return decoded;
            if (mayBecomeKnown(decoded.english)) {
                // Only kind and why change; the event, undo or star already decoded stays in the
                // result.
                decoded.kind = DecodedLogLine::Kind::Waiting;
                decoded.why = "a word not known yet";
                return decoded;
            }
            return refused("a word not in the catalogue");
        default: return decoded;
    }
}

// On success the reader owns the descriptor and closes it in its destructor. The offset is used as
// given, so it has to be the start of a line, such as a reader's offset_ after next().
Expected<std::unique_ptr<DeviceLogReader>> DeviceLogReader::open(const std::filesystem::path& file,
                                                                 std::int64_t offset) {
    // Without waiting: a FIFO put in the folder must not hold the sync.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failure(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure("not a regular file");
    }
    if (offset > info.st_size) offset = 0;  // shorter than what was read: a new file, read again
    if (::lseek(fd, offset, SEEK_SET) < 0) {
        const int error = errno;
        ::close(fd);
        return failure(std::strerror(error));
    }
    return std::unique_ptr<DeviceLogReader>(new DeviceLogReader(fd, offset, info.st_size));
}

DeviceLogReader::DeviceLogReader(int fd, std::int64_t offset, std::int64_t size)
    : fd_(fd), offset_(offset), size_(size) {}

DeviceLogReader::~DeviceLogReader() { ::close(fd_); }

// Appends up to 64 KiB to the unread bytes and tells whether any came. Used bytes are dropped
// first, which shifts positions in the buffer; next() therefore keeps scanned relative to start_.
// After a read of 0 bytes eof_ stays set, so later growth needs a new reader.
bool DeviceLogReader::fill() {
    if (eof_) return false;
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kReadChunk);
    ssize_t got = 0;
    do got = ::read(fd_, buffer_.data() + old, kReadChunk);
    while (got < 0 && errno == EINTR);
    if (got < 0) throw std::runtime_error(std::strerror(errno));
    buffer_.resize(old + static_cast<std::size_t>(got));
    if (got == 0) eof_ = true;
    return got > 0;
}

// offset_ moves only when a newline is found, and so by whole lines: "abc" and its newline at
// offset 10 move it by 4 to 14. On TooLong the caller's string is left unchanged.
DeviceLogReader::Next DeviceLogReader::next(std::string& line) {
    std::size_t skipped = 0;  // of a line too long, dropped from the buffer
    std::size_t scanned = 0;  // of the unread part, known to hold no newline
    for (;;) {
        const auto newline = buffer_.find('\n', start_ + scanned);
        if (newline != std::string::npos) {
            const std::size_t length = skipped + (newline - start_);
            if (length <= kMaxLineBytes) line.assign(buffer_, start_, length);
            offset_ += static_cast<std::int64_t>(length + 1);
            start_ = newline + 1;
            return length <= kMaxLineBytes ? Next::Line : Next::TooLong;
        }
        scanned = buffer_.size() - start_;
        if (scanned > kMaxLineBytes) {
            // Longer than any line of ours: measured, never kept.
            skipped += scanned;
            // Marks all bytes as used, so the next fill() drops them; the buffer never grows
            // beyond kMaxLineBytes plus one chunk.
            start_ = buffer_.size();
            scanned = 0;
        }
        // At the end, a line still without its newline is left where it starts, for next time.
        if (!fill()) return Next::End;
    }
}

// Covers the bytes from `from` up to but not including `to`, held in memory as a whole. A file
// that does not reach `to` gives nothing; an empty range in a regular file gives 0.
std::optional<std::uint32_t> fileRegionChecksum(const std::filesystem::path& file, std::int64_t from,
                                               std::int64_t to) {
    if (from < 0 || to < from) return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::uint32_t> crc;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= to) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(to - from));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const auto n = ::pread(fd, bytes.data() + got, bytes.size() - got, from + static_cast<std::int64_t>(got));
            if (n < 0 && errno == EINTR) continue;
            // 0 bytes means the file shrank after fstat; got then stays short and no checksum is
            // given.
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == bytes.size())
            crc = static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
    }
    ::close(fd);
    return crc;
}

// Returns the log's size after the append and throws on failure. The tail is cut before the header
// is chosen, so a log holding only half a line shrinks to 0 and gets its header again.
std::int64_t appendToDeviceLog(const std::filesystem::path& file, std::string_view header, std::string_view lines) {
    // Opened for reading too, because the tail is inspected first. O_APPEND puts each write at the
    // end as it is after the cut, and O_NOFOLLOW makes a symbolic link fail.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Reads errno, so it must be called before anything else can change it.
    auto fail = [&](const char* what) {
        throw std::runtime_error(std::string(what) + " " + file.string() + ": " + std::strerror(errno));
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail("cannot read");
    if (!S_ISREG(info.st_mode)) throw std::runtime_error(file.string() + " is not a regular file");
    std::int64_t size = info.st_size;
    if (size > 0) {
        // A line cut short by a crash would read as damage to everyone else: it goes, whole
        // lines before it stay.
        char last = 0;
        if (::pread(fd, &last, 1, size - 1) != 1) fail("cannot read");
        if (last != '\n') {
            std::int64_t end = size;
            std::vector<char> chunk(4096);
            // Searches backwards in blocks of 4096 bytes: a size of 5000 means 904 to 5000, then 0
            // to 904. Without a newline, end reaches 0 and the whole content goes.
            while (end > 0) {
                const std::int64_t from = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(chunk.size()));
                const auto got = ::pread(fd, chunk.data(), static_cast<std::size_t>(end - from), from);
                if (got < 0) fail("cannot read");
                std::int64_t i = got - 1;
                while (i >= 0 && chunk[static_cast<std::size_t>(i)] != '\n') --i;
                if (i >= 0) {
                    end = from + i + 1;
                    break;
                }
                end = from;
            }
            if (::ftruncate(fd, end) != 0) fail("cannot cut the half line off");
            size = end;
        }
    }
    std::string text;
    if (size == 0) text = header;
    text += lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto wrote = ::write(fd, rest.data(), rest.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) {
            // Saved because ftruncate may overwrite errno. The cut returns the file to its length
            // before this append, so that a retry does not double lines.
            const int error = errno;
            if (::ftruncate(fd, size) != 0) {
                // what was written stays; every line is whole or cut off next time
            }
            errno = error;
            fail("cannot write");
        }
        rest.remove_prefix(static_cast<std::size_t>(wrote));
    }
    if (::fsync(fd) != 0) fail("cannot sync");
    // Counted, not asked of the file again: 1000 bytes plus 250 of text give 1250, the header
    // included when one was written. This holds while nobody else appends.
    return size + static_cast<std::int64_t>(text.size());
}

}  // namespace lexivo
