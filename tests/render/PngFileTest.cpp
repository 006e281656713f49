// Writing a picture to a PNG file: the file appears whole or not at all, and whatever stands
// at the path that is not a file (a FIFO, a link, a device) is refused, never opened.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>

#include "ui/render/Canvas.h"

namespace lexivo::render {
namespace {

namespace fs = std::filesystem;

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lexivo-png-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir;
    Canvas canvas{20, 10, 2};
};

// Whatever stands at the path that is not a picture file is refused at once and left alone:
// a FIFO without a reader, a link (its target keeps its bytes), a device.
TEST_F(PngFileTest, AFifoALinkOrADeviceAtThePathIsRefusedAtOnce) {
    const auto target = dir / "elsewhere.txt";
    std::ofstream(target) << "keep";
    const auto fifo = dir / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto link = dir / "link.png";
    fs::create_symlink(target, link);
    const struct {
        fs::path file;
        const char* says;
        fs::file_type stays;
    } cases[] = {{fifo, "is a FIFO, not a file", fs::file_type::fifo},
                 {link, "is a link, not a file", fs::file_type::symlink},
                 {"/dev/null", "is a device, not a file", fs::file_type::character}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto writing = std::async(std::launch::async, [&] {
            const Expected<> written = canvas.writePng(c.file);
            return std::make_pair(written.has_value(), written ? std::string() : written.error().message);
        });
        if (writing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Free a writer blocked on the FIFO before failing.
            const int fd = ::open(c.file.c_str(), O_RDONLY | O_NONBLOCK);
            char buffer[4096];
            while (writing.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                while (::read(fd, buffer, sizeof buffer) > 0) {}
            ::close(fd);
            FAIL() << "the writer waited";
        }
        const auto [written, error] = writing.get();
        EXPECT_FALSE(written);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(c.file).type(), c.stays);
    }
    EXPECT_EQ(read(target), "keep");
    EXPECT_EQ(files(), (std::vector<fs::path>{target, fifo, link}));
}

// A disk that fills up (files cannot grow) leaves the old picture as it was, names the reason
// and leaves no temporary file behind.
TEST_F(PngFileTest, AWriteThatFailsLeavesTheOldPictureWhole) {
    const auto file = dir / "shot.png";
    const Expected<> first = Canvas(5, 5, 1).writePng(file);
    ASSERT_TRUE(first) << first.error().message;
    const std::string old = read(file);

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Expected<> written = canvas.writePng(file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(written);
    const std::string& error = written.error().message;
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(read(file), old);
    EXPECT_EQ(files(), std::vector<fs::path>{file});
}

}  // namespace
}  // namespace lexivo::render
