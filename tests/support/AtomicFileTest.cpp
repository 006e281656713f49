// The one writer of files: what stands at the target decides whether it is replaced (only a
// regular file), the temporary name is fresh and never followed, and a write that fails (a full
// disk, a file-size limit) leaves the old file whole, with the system's reason and no leftover.

#include "support/AtomicFile.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace lexivo {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lexivo-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The names in the folder, sorted: a temporary left behind shows here.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesAFileWholeAndKeepsItsPermissions) {
    const auto file = dir / "notes.wav";
    writeFileAtomically(file, "first");
    EXPECT_EQ(read(file), "first");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "a new file is readable by others, as files usually are";

    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    writeFileAtomically(file, "second, longer", Durability::Synced);
    EXPECT_EQ(read(file), "second, longer");
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a private file stays private";
    EXPECT_EQ(names(), std::vector<std::string>{"notes.wav"});
}

// Each thing that may stand at the target, made fresh in the test's folder; what the message
// says, and a check that it is still there as it was.
TEST_F(AtomicFileTest, RefusesAnythingButARegularFileAndLeavesItAsItWas) {
    const auto victim = dir / "victim.txt";
    struct Case {
        const char* name;
        std::function<fs::path()> make;  // the target
        const char* says;
        std::function<bool(const fs::path&)> intact;
    };
    const auto isLink = [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); };
    const Case cases[] = {
        {"an existing folder",
         [&] {
             fs::create_directory(dir / "folder");
             return dir / "folder";
         },
         "is a folder, not a file", [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
        {"a name ending in a slash", [&] { return fs::path(dir.string() + "/nothing/"); }, "names a folder, not a file",
         [&](const fs::path&) { return !fs::exists(dir / "nothing"); }},
        {"a folder named with a slash",
         [&] {
             fs::create_directory(dir / "shots");
             return fs::path(dir.string() + "/shots/");
         },
         "shots/ is a folder, not a file", [](const fs::path& p) { return fs::is_directory(p); }},
        {"a link to a file",
         [&] {
             fs::create_symlink(victim, dir / "link.wav");
             return dir / "link.wav";
         },
         "is a link, not a file", isLink},
        {"a dangling link",
         [&] {
             fs::create_symlink(dir / "gone", dir / "dangling.wav");
             return dir / "dangling.wav";
         },
         "is a link, not a file", [&](const fs::path& p) { return isLink(p) && !fs::exists(dir / "gone"); }},
        {"a FIFO",
         [&] {
             ::mkfifo((dir / "fifo.png").c_str(), 0600);
             return dir / "fifo.png";
         },
         "is a FIFO, not a file", [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"a device", [] { return fs::path("/dev/null"); }, "is a device, not a file",
         [](const fs::path& p) { return fs::is_character_file(fs::symlink_status(p)); }},
        {"a socket",
         [&] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = (dir / "sock").string();
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             // Whether the socket is there is the case's own check.
             static_cast<void>(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
             ::close(fd);
             return dir / "sock";
         },
         "is a socket, not a file", [](const fs::path& p) { return fs::is_socket(fs::symlink_status(p)); }},
        {"an empty name", [] { return fs::path(); }, "the file name is empty", [](const fs::path&) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(victim) << "keep";
        const fs::path target = c.make();
        const auto before = names();
        ASSERT_EQ(outputFileProblem(target).value_or("").find(c.says) != std::string::npos, true)
            << outputFileProblem(target).value_or("(none)");
        try {
            writeFileAtomically(target, "new bytes");
            ADD_FAILURE() << "written";
        } catch (const FileWriteError& e) {
            EXPECT_TRUE(e.refused());
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_TRUE(c.intact(target));
        EXPECT_EQ(read(victim), "keep");
        EXPECT_EQ(names(), before) << "no temporary is left";
    }
}

// The old writer used NAME.part: a file of that name is somebody's, and a link there pointed the
// bytes elsewhere. The temporary name is fresh each time and taken exclusively.
TEST_F(AtomicFileTest, NeverTouchesAFileOrLinkBesideTheTarget) {
    const auto file = dir / "notes.wav";
    const auto victim = dir / "victim.txt";
    std::ofstream(dir / "notes.wav.part") << "my notes";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, dir / ".notes.wav.part");
    for (int i = 0; i < 20; ++i) writeFileAtomically(file, "sound " + std::to_string(i));
    EXPECT_EQ(read(file), "sound 19");
    EXPECT_EQ(read(dir / "notes.wav.part"), "my notes");
    EXPECT_EQ(read(victim), "keep");
    EXPECT_EQ(names(), (std::vector<std::string>{".notes.wav.part", "notes.wav", "notes.wav.part", "victim.txt"}));
}

TEST_F(AtomicFileTest, AnUnfinishedWriterLeavesTheOldFileAndNoTemporary) {
    const auto file = dir / "chart.png";
    writeFileAtomically(file, "old chart");
    {
        AtomicFileWriter out(file);
        out.write("half a new ch");
        EXPECT_EQ(names().size(), 2u) << "the temporary is beside the target while it is written";
    }
    EXPECT_EQ(read(file), "old chart");
    EXPECT_EQ(names(), std::vector<std::string>{"chart.png"});
}

TEST_F(AtomicFileTest, AFolderThatCannotBeWrittenToNamesTheSystemsReason) {
    try {
        writeFileAtomically(dir / "missing" / "x.wav", "bytes");
        ADD_FAILURE() << "written";
    } catch (const FileWriteError& e) {
        EXPECT_FALSE(e.refused());
        EXPECT_EQ(e.systemError(), ENOENT);
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("x.wav"), std::string::npos) << e.what();
    }
}

// A long name still gets a temporary within the system's bound on names.
TEST_F(AtomicFileTest, ANameNearTheLimitIsWritten) {
    const auto file = dir / (std::string(250, 'n') + ".wav");
    writeFileAtomically(file, "bytes");
    EXPECT_EQ(read(file), "bytes");
}

// The file-size limit stands in for a full disk in-process: write() fails part way (EFBIG).
TEST_F(AtomicFileTest, AWriteCutShortByTheFileSizeLimitKeepsTheOldFile) {
    const auto file = dir / "shot.png";
    writeFileAtomically(file, "old picture");
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        writeFileAtomically(file, std::string(4096, 'x'));
    } catch (const FileWriteError& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_EQ(read(file), "old picture");
    EXPECT_EQ(names(), std::vector<std::string>{"shot.png"});
}

// A real full disk: a 64 KiB tmpfs mounted over the test's folder in a child process with a
// mount namespace of its own (root, or an unprivileged user namespace). The child reports what
// it saw in its exit status: 0 all as expected, 10+ the first check that failed, 77 no tmpfs.
TEST_F(AtomicFileTest, AFullDiskKeepsTheOldFileAndSaysNoSpaceLeft) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
        if (::mount("lexivo-test", dir.c_str(), "tmpfs", 0, "size=64k") != 0) ::_exit(77);
        const auto file = dir / "chart.png";
        try {
            writeFileAtomically(file, std::string(20000, 'o'));
        } catch (...) {
            ::_exit(10);
        }
        int status = 11;
        try {
            writeFileAtomically(file, std::string(100000, 'n'));
        } catch (const FileWriteError& e) {
            const bool says = std::string(e.what()).find("No space left on device") != std::string::npos;
            status = !says ? 12 : e.systemError() != ENOSPC ? 13 : 0;
        }
        if (status == 0 && read(file) != std::string(20000, 'o')) status = 14;
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
        if (status == 0 && entries != 1) status = 15;
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for a small tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: first write failed, 11: the full write succeeded, 12: no reason, "
                                         "13: not ENOSPC, 14: old file changed, 15: a temporary left behind";
}

}  // namespace
}  // namespace lexivo

namespace lexivo {
namespace {

// A write killed part way leaves its temporary; the next write to the folder removes it, but
// never the temporary of a write still running, nor a file that is not one of ours.
TEST_F(AtomicFileTest, TheTemporaryOfAKilledWriteIsRemovedByTheNextWriteThere) {
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFileWriter out(dir / "history.json");
        out.write("half of a long history");
        ::raise(SIGKILL);
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    std::ofstream(dir / ".notes.lexivo") << "mine";
    auto left = names();
    ASSERT_EQ(left.size(), 2u) << "the killed write's temporary";
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const auto& name : left) fs::last_write_time(dir / name, old);

    AtomicFileWriter running(dir / "chart.png");
    running.write("still drawing");
    for (const auto& name : names())
        if (name.find("chart.png") != std::string::npos) fs::last_write_time(dir / name, old);
    writeFileAtomically(dir / "words.tsv", "house\tcasa\n");
    left = names();
    EXPECT_EQ(left.size(), 3u);
    EXPECT_TRUE(std::find(left.begin(), left.end(), ".notes.lexivo") != left.end());
    EXPECT_TRUE(std::find(left.begin(), left.end(), "words.tsv") != left.end());
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& n) { return n.starts_with(".history"); }));
    running.commit();
    EXPECT_EQ(read(dir / "chart.png"), "still drawing") << "the running write was left alone";
}

}  // namespace
}  // namespace lexivo
