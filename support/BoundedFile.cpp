#include "support/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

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

}  // namespace

BoundedFileRead readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, FileKinds kinds) {
    // A settings file is opened with O_NONBLOCK: a FIFO in its place would otherwise hold the
    // launch until some writer came. A script may be a FIFO on purpose and waits for its
    // writer, as any reader of a FIFO does. O_NONBLOCK is cleared again before reading.
    const int nonBlocking = kinds == FileKinds::RegularOnly ? O_NONBLOCK : 0;
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | nonBlocking));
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
