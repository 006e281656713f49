#include "support/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

namespace lexivo {
namespace {

// A temporary name stays within the system's bound on a name (255 bytes) with its dot and
// random suffix around the target's name.
constexpr std::size_t kLongestNamePart = 200;

std::string reason(int error) { return std::strerror(error); }

// What stands at the path, when it is not a regular file, in the words of a message.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

bool namesAFolder(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.empty() || name == "." || name == "..";
}

// The target's name cut short enough for a temporary name, at a character boundary.
std::string namePart(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    if (name.size() <= kLongestNamePart) return name;
    std::size_t end = kLongestNamePart;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// What a temporary's name ends with before mkostemp's six characters: it tells our temporaries
// from anything else that starts with a dot.
constexpr std::string_view kTemporaryMark = ".lexivo-";
constexpr std::size_t kRandomPart = 6;
// A temporary untouched for this long whose writer holds no lock on it was left by a write
// that was killed. The age covers the moment between its creation and its lock.
constexpr auto kAbandonedAfter = std::chrono::seconds(2);

bool isTemporaryName(const std::string& name) {
    const std::size_t tail = kTemporaryMark.size() + kRandomPart;
    return name.size() > tail + 1 && name.front() == '.' &&
           std::string_view(name).substr(name.size() - tail, kTemporaryMark.size()) == kTemporaryMark;
}

// Removes the temporaries in `folder` that a killed write left: ours by name, a regular file,
// old, and with no writer holding its lock. Anything else is left alone.
void removeAbandonedTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec) return;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isTemporaryName(name) || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (now - entry.last_write_time(ec) < kAbandonedAfter || ec) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> outputFileProblem(const std::filesystem::path& file) {
    if (file.empty()) return "the file name is empty";
    struct stat info {};
    if (namesAFolder(file)) {
        const bool isFolder = ::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        return file.string() + (isFolder ? " is a folder, not a file" : " names a folder, not a file");
    }
    if (::lstat(file.c_str(), &info) != 0) return std::nullopt;  // nothing there, or the write will say why
    if (S_ISREG(info.st_mode)) return std::nullopt;
    const char* kind = kindOf(info.st_mode);
    return file.string() + " is " + kind + ", not a file";
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path file, Durability durability)
    : file_(std::move(file)), durability_(durability) {
    if (auto problem = outputFileProblem(file_)) throw FileWriteError(FileWriteError::Kind::Refused, *problem);
    struct stat info {};
    if (::lstat(file_.c_str(), &info) == 0) mode_ = info.st_mode & 0777;
    folder_ = file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    // Built piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string.
    std::string name(1, '.');
    name.append(namePart(file_)).append(kTemporaryMark).append(kRandomPart, 'X');
    removeAbandonedTemporaries(folder_);
    temporary_ = (folder_ / name).string();
    // mkostemp creates with O_EXCL: a name already taken, a link included, is never opened.
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        throw FileWriteError(FileWriteError::Kind::Failed,
                             "cannot write " + file_.string() + ": cannot create a file in " + folder_.string() + " (" +
                                 reason(error) + ")",
                             error);
    }
    // Held while the write lasts (and let go of by the system when the writer is killed), so
    // that the next write here can tell a live temporary from an abandoned one.
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void AtomicFileWriter::fail(const std::string& what, int error) {
    discard();
    throw FileWriteError(FileWriteError::Kind::Failed, what + ": " + reason(error), error);
}

void AtomicFileWriter::write(std::string_view bytes) {
    if (fd_ < 0)
        throw FileWriteError(FileWriteError::Kind::Failed, "cannot write " + file_.string() + ": already done");
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot write " + file_.string(), errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFileWriter::commit() {
    if (fd_ < 0)
        throw FileWriteError(FileWriteError::Kind::Failed, "cannot write " + file_.string() + ": already done");
    const std::string what = "cannot write " + file_.string();
    if (::fchmod(fd_, mode_) != 0) fail(what, errno);
    // Synced before the rename: after a crash the name holds the old bytes or all the new ones,
    // never an empty file.
    if (::fsync(fd_) != 0) fail(what, errno);
    // close() reports what a write-back cache kept to itself (NFS, a full disk).
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) fail(what, errno);
    // Looked at again: something other than a file may have been put there meanwhile.
    if (auto problem = outputFileProblem(file_)) {
        discard();
        throw FileWriteError(FileWriteError::Kind::Refused, *problem);
    }
    if (::rename(temporary_.c_str(), file_.c_str()) != 0) fail("cannot replace " + file_.string(), errno);
    temporary_.clear();
    if (durability_ != Durability::Synced) return;
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int synced = dir < 0 ? -1 : ::fsync(dir);
    const int error = errno;
    if (dir >= 0) ::close(dir);
    if (synced != 0)
        throw FileWriteError(FileWriteError::Kind::Failed,
                             file_.string() + " was written, but its folder could not be synced: " + reason(error),
                             error);
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, Durability durability) {
    AtomicFileWriter out(file, durability);
    out.write(bytes);
    out.commit();
}

Expected<> replaceFileStreamed(const std::filesystem::path& file, const FileContent& produce, Durability durability) {
    try {
        AtomicFileWriter out(file, durability);
        constexpr std::size_t kBlock = std::size_t{256} * 1024;
        std::string block;
        block.reserve(kBlock);
        Expected<> produced = produce([&](std::string_view piece) {
            block.append(piece);
            if (block.size() < kBlock) return;
            out.write(block);
            block.clear();
        });
        if (!produced) return produced;  // the temporary goes with the writer
        out.write(block);
        out.commit();
    } catch (const FileWriteError& e) {
        return failure(e.what());
    }
    return {};
}

Expected<> replaceFile(const std::filesystem::path& file, std::string_view bytes, Durability durability) {
    try {
        writeFileAtomically(file, bytes, durability);
    } catch (const FileWriteError& e) {
        return failure(e.what());
    }
    return {};
}

}  // namespace lexivo
