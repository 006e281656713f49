// A program killed at any moment while it saves leaves a store that opens and holds either
// the best time before the interrupted save or the one after it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "support/Diagnostics.h"
#include "tests/storage/KillChildProtocol.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using storetest::linesStartingWith;
using storetest::offeredTime;

// What the child reported before it died.
struct ChildReport {
    bool ensured = false;           // "E": the record exists
    std::optional<long> lastSaved;  // the last offer whose save returned
    std::string failure;            // an "F" line
};

class KilledChild {
public:
    KilledChild(const std::filesystem::path& dataDir, long start) {
        const std::string startText = std::to_string(start);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(fds[1], storetest::kProtocolFd);  // dup2 clears close-on-exec for the copy
            ::execl(LEXIVO_STORE_KILL_CHILD, LEXIVO_STORE_KILL_CHILD, dataDir.c_str(), startText.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        readFd_ = fds[0];
    }
    ~KilledChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(readFd_);
    }

    // Reads until `line` arrives, the child stops writing, or the time is up.
    bool waitForLine(const std::string& line, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (text_.find("\n" + line + "\n") == std::string::npos && text_.rfind(line + "\n", 0) != 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
        }
        return true;
    }

    // Kills the child and returns its exit status and everything it reported.
    int killAndCollect(ChildReport& report) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        while (readSome(-1)) {}
        std::istringstream lines(text_);
        for (std::string line; std::getline(lines, line);) {
            if (line == "E") report.ensured = true;
            else if (line.rfind("F ", 0) == 0) report.failure = line;
            else report.lastSaved = std::stol(line);
        }
        return status;
    }

private:
    bool readSome(int timeoutMs) {
        pollfd p{readFd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(readFd_, buffer, sizeof buffer);
        if (n <= 0) return false;
        text_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int readFd_ = -1;
    std::string text_;
};

// The store as the next launch of the program finds it.
struct Reopened {
    std::vector<std::string> systemLog;
    std::optional<std::vector<double>> times;  // nothing when the fetch failed
    std::string integrity;                     // the first line of PRAGMA integrity_check
};

Reopened reopen(const std::filesystem::path& dataDir) {
    diag::ScopedCapture capture;
    AppStores delegate(DataPaths::underDataDirectory(dataDir));
    Reopened result;
    if (auto records = delegate.managedObjectContext().fetch(nullptr)) {
        result.times.emplace();
        for (const auto& record : *records) result.times->push_back(record.minTime.value_or(-1));
    }
    result.systemLog = capture.systemLogLines();
    // The open runs SQLite's quick check only; the full check also compares every index with
    // its table and checks the constraints.
    SqliteDatabase db(DataPaths::underDataDirectory(dataDir).documentsDirectory / AppStores::kStoreFileName,
                      SqliteDatabase::Mode::ReadOnly);
    result.integrity = db.queryText("PRAGMA integrity_check");
    return result;
}

TEST(StoreDurabilityTest, KilledWhileSavingTheStoreHoldsTheOldOrTheNewBest) {
    constexpr int kRuns = 100;
    const auto seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    storetest::TempDir root;
    std::filesystem::path dataDir;
    long stored = 0;  // the offer the store holds (0: the first value, 500)
    int killedBeforeRecord = 0;
    long savesSeen = 0;

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        // Every tenth run starts a new store and is killed early, while the store is being
        // created; the runs after it go on with the store the last one left, each killed at a
        // random moment of its save loop (a save takes tens of milliseconds with its syncs).
        const bool fresh = run % 10 == 0;
        if (fresh) {
            dataDir = root.path() / ("store-" + std::to_string(run));
            stored = 0;
        }
        KilledChild child(dataDir, stored);
        if (fresh) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 100000));
        } else {
            ASSERT_TRUE(child.waitForLine("E", std::chrono::seconds(20))) << "the child did not start";
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        }
        ChildReport report;
        const int status = child.killAndCollect(report);
        ASSERT_TRUE(report.failure.empty()) << report.failure;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;

        const auto store = reopen(dataDir);
        const auto unresolved = linesStartingWith(store.systemLog, "Unresolved error");
        ASSERT_TRUE(unresolved.empty()) << unresolved.front();
        ASSERT_TRUE(store.times) << "the store could not be read";
        ASSERT_EQ(store.integrity, "ok");
        if (!report.ensured) {
            ++killedBeforeRecord;
            // The record is written by one save: either all of it or none.
            ASSERT_TRUE(store.times->empty() || *store.times == std::vector<double>{offeredTime(0)});
            continue;
        }
        ASSERT_EQ(store.times->size(), 1u);
        const long before = report.lastSaved.value_or(stored);
        const double best = store.times->front();
        ASSERT_TRUE(best == offeredTime(before) || best == offeredTime(before + 1))
            << "stored " << best << " when offer " << before << " was the last saved";
        savesSeen += before - stored;
        stored = best == offeredTime(before) ? before : before + 1;
    }
    std::cout << "durability: " << kRuns << " runs, " << killedBeforeRecord << " killed before the record existed, "
              << savesSeen << " saves completed in all\n";
    EXPECT_GT(savesSeen, 0) << "no run reached a save: the kills tested nothing";
}

}  // namespace
}  // namespace lexivo
