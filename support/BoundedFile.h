#pragma once
// Reads a whole small file with a size bound. Settings files and scripts are read whole; one
// that never ends (a link to /dev/zero, a FIFO fed forever) or that is far larger than such a
// file can be must not take the program's memory, and a folder or device in its place must
// give a plain reason rather than an exception from the stream library.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace lexivo {

struct BoundedFileRead {
    enum class Status {
        Read,        // text holds the whole file
        Missing,     // nothing at the path (a dangling link included)
        NotAFile,    // a folder, or (with FileKinds::RegularOnly) a device, FIFO or socket
        TooLarge,    // more than the bound
        Unreadable,  // no permission, an I/O error...
    };
    Status status = Status::Missing;
    std::string text;
    // Why the file was not read, as words that follow "the file": "is a folder",
    // "is larger than 65536 bytes", "cannot be read (Permission denied)". Empty when read.
    std::string problem;

    bool ok() const { return status == Status::Read; }
};

// The bound for a settings file (the preferences, the ad settings): such a file holds a few
// hundred bytes, so anything past 64 KiB is not one.
inline constexpr std::size_t kSettingsFileLimit = std::size_t{64} * 1024;

enum class FileKinds {
    RegularOnly,   // settings: only a regular file (after links) is read
    AnyButFolder,  // scripts: a pipe or device too (--replay <(...) or /dev/stdin), bounded;
                   // a FIFO waits for its writer, up to writerWait
};

// How long a FIFO read as a script waits for a program to open it for writing.
inline constexpr std::chrono::milliseconds kFifoWriterWait{10000};

// Reads at most maxBytes from `file`. With RegularOnly nothing blocks: a FIFO is refused before
// any writer is waited for. With AnyButFolder a FIFO that no program opens for writing within
// `writerWait` is Unreadable ("has no writer ..."); once one has, it is read to its end.
BoundedFileRead readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                FileKinds kinds = FileKinds::RegularOnly,
                                std::chrono::milliseconds writerWait = kFifoWriterWait);

}  // namespace lexivo
