// Whole-file reads with a bound: small files come back whole; folders, devices, FIFOs and
// files past the bound give a reason instead of an exception or a read without end.

#include "support/BoundedFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace lexivo {
namespace {

namespace fs = std::filesystem;
using Status = BoundedFileRead::Status;

class BoundedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lexivo-bounded-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

    fs::path dir_;
};

TEST_F(BoundedFileTest, WhatIsReadAndWhatIsRefused) {
    fs::create_directory(dir_ / "folder");
    fs::create_symlink("/dev/zero", dir_ / "zero");
    fs::create_symlink(dir_ / "gone", dir_ / "dangling");
    write("exact", std::string(16, 'a'));
    write("over", std::string(17, 'a'));
    write("binary", std::string("\0\xff{\n", 4));
    const struct {
        const char* name;
        FileKinds kinds;
        Status status;
        std::string text;
        const char* problem;
    } cases[] = {
        {"exact", FileKinds::RegularOnly, Status::Read, std::string(16, 'a'), ""},
        {"binary", FileKinds::RegularOnly, Status::Read, std::string("\0\xff{\n", 4), ""},
        {"over", FileKinds::RegularOnly, Status::TooLarge, "", "is larger than 16 bytes"},
        {"folder", FileKinds::RegularOnly, Status::NotAFile, "", "is a folder"},
        {"folder", FileKinds::AnyButFolder, Status::NotAFile, "", "is a folder"},
        {"zero", FileKinds::RegularOnly, Status::NotAFile, "", "is not a regular file"},
        // A stream is read up to the bound and no further.
        {"zero", FileKinds::AnyButFolder, Status::TooLarge, "", "is larger than 16 bytes"},
        {"dangling", FileKinds::RegularOnly, Status::Missing, "", "does not exist"},
        {"absent", FileKinds::RegularOnly, Status::Missing, "", "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readBoundedFile(dir_ / c.name, 16, c.kinds);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.problem, c.problem);
    }
}

TEST_F(BoundedFileTest, UnreadableFileNamesTheReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const auto file = write("secret", "{}");
    fs::permissions(file, fs::perms::none);
    const auto read = readBoundedFile(file, 64);
    EXPECT_EQ(read.status, Status::Unreadable);
    EXPECT_EQ(read.problem, "cannot be read (Permission denied)");
}

TEST_F(BoundedFileTest, FifosNeitherBlockNorRunPastTheBound) {
    const auto fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No writer: a settings reader refuses it at once instead of waiting for one.
    EXPECT_EQ(readBoundedFile(fifo, 64).status, Status::NotAFile);

    // A writer that never stops: a script read ends at the bound.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    std::thread writer([&fifo] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        const std::string chunk(4096, 'x');
        while (::write(fd, chunk.data(), chunk.size()) > 0) {}
        ::close(fd);
    });
    const auto endless = readBoundedFile(fifo, 100000, FileKinds::AnyButFolder);
    EXPECT_EQ(endless.status, Status::TooLarge);
    writer.join();  // the write fails with EPIPE once the reader has gone
    ::sigaction(SIGPIPE, &previous, nullptr);
}

TEST_F(BoundedFileTest, AScriptFifoWaitsForItsWriterABoundedTimeAPipeAsLongAsItsWriterLives) {
    using namespace std::chrono_literals;
    const auto fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto nobody = readBoundedFile(fifo, 64, FileKinds::AnyButFolder, 200ms);
    EXPECT_EQ(nobody.status, Status::Unreadable);
    EXPECT_NE(nobody.problem.find("no program opened for writing"), std::string::npos) << nobody.problem;

    // A writer that comes within the wait is read to its end.
    std::thread late([&fifo] {
        std::this_thread::sleep_for(50ms);
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        (void)!::write(fd, "tap 1 2\n", 8);
        ::close(fd);
    });
    const auto read = readBoundedFile(fifo, 64, FileKinds::AnyButFolder, 5s);
    late.join();
    EXPECT_EQ(read.status, Status::Read) << read.problem;
    EXPECT_EQ(read.text, "tap 1 2\n");

    // A shell's pipe has its writer from the start: a slow one is waited for.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread slow([&ends] {
        std::this_thread::sleep_for(300ms);
        (void)!::write(ends[1], "key a\n", 6);
        ::close(ends[1]);
    });
    const auto piped = readBoundedFile("/proc/self/fd/" + std::to_string(ends[0]), 64, FileKinds::AnyButFolder, 50ms);
    slow.join();
    ::close(ends[0]);
    EXPECT_EQ(piped.status, Status::Read) << piped.problem;
    EXPECT_EQ(piped.text, "key a\n");
}

}  // namespace
}  // namespace lexivo
