#include "support/BoundedFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lexivo {
namespace {

BoundedFileRead failed(BoundedFileRead::Status status, std::string problem) {
    BoundedFileRead result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

BoundedFileRead unreadable(int error) {
    return failed(BoundedFileRead::Status::Unreadable, std::string("cannot be read (") + std::strerror(error) + ")");
}

BoundedFileRead tooLarge(std::size_t maxBytes) {
    return failed(BoundedFileRead::Status::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Waits until a program opens the FIFO for writing (and writes or closes it), at most `wait`;
// false when none came. A FIFO opened without waiting reports nothing to poll until a writer
// comes.
bool writerCame(int fd, std::chrono::milliseconds wait) {
    pollfd ready{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int n = ::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

// Whether the descriptor is a pipe a program holds the other end of (a shell's `|` or `<(...)`),
// rather than a FIFO in a folder, which may have no writer at all.
bool isAnonymousPipe(int fd) {
    char target[64] = "";
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 && std::string_view(target, static_cast<std::size_t>(n)).starts_with("pipe:");
}

}  // namespace

BoundedFileRead readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, FileKinds kinds,
                                std::chrono::milliseconds writerWait) {
    // Opened with O_NONBLOCK: a FIFO would otherwise hold the open until some writer came. A
    // settings file in a FIFO's place is refused; a script may be a FIFO on purpose and waits
    // for its writer a bounded time. O_NONBLOCK is cleared again before reading.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT) return failed(BoundedFileRead::Status::Missing, "does not exist");
        return unreadable(error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return unreadable(errno);
    if (S_ISDIR(info.st_mode)) return failed(BoundedFileRead::Status::NotAFile, "is a folder");
    const bool regular = S_ISREG(info.st_mode);
    if (!regular && kinds == FileKinds::RegularOnly)
        return failed(BoundedFileRead::Status::NotAFile, "is not a regular file");
    if (regular && static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge(maxBytes);
    if (S_ISFIFO(info.st_mode) && !isAnonymousPipe(fd.get()) && !writerCame(fd.get(), writerWait))
        return failed(BoundedFileRead::Status::Unreadable,
                      "is a FIFO that no program opened for writing within " +
                          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(writerWait).count()) +
                          " seconds");
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return unreadable(errno);

    // Read one byte past the bound: a file that grew after fstat, or a stream, is caught there.
    BoundedFileRead result;
    result.status = BoundedFileRead::Status::Read;
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(errno);
        if (n == 0) break;
        if (static_cast<std::size_t>(n) > maxBytes - result.text.size()) return tooLarge(maxBytes);
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
}

}  // namespace lexivo
