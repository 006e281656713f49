#include "support/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace lexivo {
namespace {

std::system_error lastError(const std::string& what) { return std::system_error(errno, std::generic_category(), what); }

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw lastError("write");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw lastError("open directory");
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) throw lastError("sync directory");
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, Durability durability) {
    const auto dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    // Built piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string.
    std::string name(1, '.');
    name.append(file.filename().string()).append(".XXXXXX");
    std::string temp = (dir / name).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw lastError("create temporary file");
    try {
        writeAll(fd, bytes);
        if (::fchmod(fd, 0644) != 0) throw lastError("chmod");
        if (durability == Durability::Synced && ::fsync(fd) != 0) throw lastError("sync");
    } catch (const std::system_error&) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    // close() reports what a write-back cache kept to itself (NFS, a full disk).
    if (::close(fd) != 0) {
        auto error = lastError("close");
        ::unlink(temp.c_str());
        throw error;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        auto error = lastError("rename");
        ::unlink(temp.c_str());
        throw error;
    }
    if (durability == Durability::Synced) syncDirectory(dir);
}

}  // namespace lexivo
