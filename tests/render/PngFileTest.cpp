// Writing a picture to a PNG file: the file appears whole or not at all, and whatever stands
// at the path (a FIFO, a link) is replaced, never opened.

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

#include "ui/kit/render/Canvas.h"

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

TEST_F(PngFileTest, AFifoAtThePathIsReplacedWithoutWaitingForAReader) {
    const auto file = dir / "shot.png";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto writing = std::async(std::launch::async, [&] {
        std::string error;
        return canvas.writePng(file, error);
    });
    const bool done = writing.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!done) {
        // Free the blocked writer: read the FIFO until it is through.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
        char buffer[4096];
        while (writing.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            while (::read(fd, buffer, sizeof buffer) > 0) {}
        ::close(fd);
    }
    ASSERT_TRUE(done) << "the writer waited for a reader of the FIFO";
    EXPECT_TRUE(writing.get());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_TRUE(Canvas::fromPng(canvas.png()));
    EXPECT_EQ(read(file).size(), canvas.png().size());
}

TEST_F(PngFileTest, ALinkAtThePathIsReplacedNotFollowed) {
    const auto target = dir / "elsewhere.txt";
    std::ofstream(target) << "keep";
    const auto file = dir / "shot.png";
    fs::create_symlink(target, file);
    std::string error;
    ASSERT_TRUE(canvas.writePng(file, error)) << error;
    EXPECT_EQ(read(target), "keep");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(files(), (std::vector<fs::path>{target, file}));
}

// A disk that fills up (files cannot grow) leaves the old picture as it was, names the reason
// and leaves no temporary file behind.
TEST_F(PngFileTest, AWriteThatFailsLeavesTheOldPictureWhole) {
    const auto file = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(Canvas(5, 5, 1).writePng(file, error)) << error;
    const std::string old = read(file);

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool written = canvas.writePng(file, error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(read(file), old);
    EXPECT_EQ(files(), std::vector<fs::path>{file});
}

}  // namespace
}  // namespace lexivo::render
