// Copies of the program on one data folder at the same moment: two games ending together keep
// the better time, and copies starting together on an empty folder make one record.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using Times = std::vector<std::optional<double>>;

// One copy of the store_race_child program, held at its starting line until go().
class RaceChild {
public:
    RaceChild(const std::filesystem::path& dataDir, const std::string& what) {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            ::execl(LEXIVO_STORE_RACE_CHILD, LEXIVO_STORE_RACE_CHILD, dataDir.c_str(), what.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
    }
    ~RaceChild() {
        ::close(in_);
        ::close(out_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    bool ready() {
        char c = 0;
        return ::read(out_, &c, 1) == 1 && c == 'R';
    }
    void go() { (void)!::write(in_, "\n", 1); }
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};

class StoreRaceTest : public storetest::StoreTest {
protected:
    // Starts the children, lets them all go at once and waits for them.
    void race(const std::vector<std::string>& whats) {
        std::vector<std::unique_ptr<RaceChild>> children;
        for (const auto& what : whats) children.push_back(std::make_unique<RaceChild>(dir_.path(), what));
        for (auto& child : children) ASSERT_TRUE(child->ready());
        for (auto& child : children) child->go();
        for (auto& child : children) EXPECT_EQ(child->wait(), 0);
    }
};

TEST_F(StoreRaceTest, TwoGamesEndingTogetherKeepTheBetterTime) {
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        seedStore({500.0});
        race(trial % 2 ? std::vector<std::string>{"8.0", "8.5"} : std::vector<std::string>{"8.5", "8.0"});
        ASSERT_EQ(storedTimes(), Times{8.0});
    }
}

TEST_F(StoreRaceTest, CopiesStartingTogetherOnAnEmptyFolderMakeOneRecord) {
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        std::filesystem::remove_all(documents());
        race({"ensure", "ensure", "ensure"});
        ASSERT_EQ(storedTimes(), Times{500.0});
    }
}

}  // namespace
}  // namespace lexivo
