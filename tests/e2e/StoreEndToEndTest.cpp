// The real lexivo binary and its progress store under what other programs and the system do to
// it: SIGTERM in the middle of a replay, another program holding the store's lock, a store left
// empty or half laid out, a FIFO in a store's place.
#include "tests/e2e/LexivoProcess.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <thread>

using namespace lexivo::e2e;

namespace {

constexpr const char* kOpenFlashCards = "tap 117 263\n";

class StoreEndToEnd : public LexivoProcessTest {
protected:
    fs::path documents() const { return dir / "data" / "Documents"; }
    fs::path store() const { return documents() / "progress.sqlite"; }

    // Starts lexivo in the test's folder without waiting for it; its pid is lexivo's own.
    pid_t start(const std::vector<std::string>& args) const {
        std::string command = "cd '" + dir.string() +
                              "' && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LEXIVO_DATA_DIR "
                              "'" LEXIVO_BINARY "'";
        for (const auto& arg : args) command += " '" + arg + "'";
        command += " >out 2>err";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }

    // The exit status, or -signal when a signal ended it.
    static int waitFor(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    long long count(const std::string& sql) const {
        sqlite3* db = nullptr;
        long long value = -1;
        if (sqlite3_open_v2(store().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                value = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }

    // A first run that leaves a laid-out store with one event (the first card seen).
    void makeStore() {
        write("first.txt", kOpenFlashCards);
        const ProcessResult first = runLexivo({"--data-dir", "data", "--replay", "first.txt"});
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_EQ(count("SELECT count(*) FROM events"), 1);
    }
};

// SIGTERM in the middle of a headless replay ends it as a closed window would: every card the
// replay drew before the signal is in the store, and the line it stopped at is said. (A
// screenshot after each card keeps the replay going long enough to be stopped.)
TEST_F(StoreEndToEnd, SigtermDuringAReplayKeepsEveryEventMadeBeforeIt) {
    constexpr int kCards = 5000;
    std::string script = kOpenFlashCards;  // line 1; the first card counts
    for (int i = 0; i < kCards; ++i) script += "key n\nscreenshot shot.png\n";
    write("cards.txt", script);
    const pid_t lexivo = start({"--data-dir", "data", "--replay", "cards.txt"});
    // Signalled once the replay is under way (its first events are on disk).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (count("SELECT count(*) FROM events") < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(::kill(lexivo, SIGTERM), 0);
    ASSERT_EQ(waitFor(lexivo), 128 + SIGTERM) << readFile(dir / "err");

    const std::string err = readFile(dir / "err");
    std::smatch line;
    ASSERT_TRUE(std::regex_search(err, line, std::regex(R"(SIGTERM: stopped before replay line (\d+);)"))) << err;
    const long long cardsDrawn = (std::stoll(line[1]) - 1) / 2;  // "key n" is on the even lines
    EXPECT_EQ(count("SELECT count(*) FROM events"), 1 + cardsDrawn);
}

// Another program holding the store for longer than a lock is normally waited for: the answers
// wait in the program, which keeps trying after the replay's end and writes them all once the
// lock goes, saying nothing was lost.
TEST_F(StoreEndToEnd, AStoreLockedForSevenSecondsLosesNoAnswer) {
    makeStore();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread letGo([holder] {
        std::this_thread::sleep_for(std::chrono::seconds(7));
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    });

    write("cards.txt", std::string(kOpenFlashCards) + "key n\nkey n\nkey n\nkey n\nkey n\nkey n\nkey n\n");
    const ProcessResult run = runLexivo({"--data-dir", "data", "--replay", "cards.txt"});
    letGo.join();
    sqlite3_close(holder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("not kept"), std::string::npos) << run.err;
    EXPECT_EQ(count("SELECT count(*) FROM events"), 1 + 8);
}

// An import while another program holds the store for longer than a write waits: the command
// says the store is locked, with status 1, and keeps nothing of the history.
TEST_F(StoreEndToEnd, AnImportIntoAStoreHeldByAnotherProgramSaysSoAndKeepsNothing) {
    makeStore();
    write("words.tsv", "heldword\tpalabra retenida\n");
    ASSERT_EQ(runLexivo({"--data-dir", "other", "import", "words.tsv"}).status, 0);
    ASSERT_EQ(runLexivo({"--data-dir", "other", "export", "--json", "history.json"}).status, 0);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const ProcessResult run = runLexivo({"--data-dir", "data", "import", "--json", "history.json"});
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(run.err.starts_with("lexivo import: cannot")) << run.err;
    EXPECT_NE(run.err.find("database is locked"), std::string::npos) << run.err;
    EXPECT_EQ(count("SELECT count(*) FROM own_words"), 0);
}

// A store that a kill left empty or between its setup steps is finished by the reader:
// `stats` says nothing was studied yet, and nothing is set aside.
TEST_F(StoreEndToEnd, StatsOnAnEmptyOrHalfLaidOutStoreSucceeds) {
    for (const bool walOnly : {false, true}) {
        SCOPED_TRACE(walOnly ? "WAL mode, no tables" : "zero bytes");
        fs::remove_all(dir / "data");
        fs::create_directories(documents());
        write("data/Documents/progress.sqlite", "");
        const std::string toWal = "sqlite3 '" + store().string() + "' 'PRAGMA journal_mode=WAL' >/dev/null";
        if (walOnly) {
            ASSERT_EQ(std::system(toWal.c_str()), 0);
        }
        const ProcessResult stats = runLexivo({"--data-dir", "data", "stats", "--json"});
        EXPECT_EQ(stats.status, 0) << stats.err;
        EXPECT_NE(stats.out.find("\"wordsSeen\": 0"), std::string::npos) << stats.out;
        for (const auto& entry : fs::directory_iterator(documents()))
            EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
    }
}

// A FIFO in place of either store is refused at once: nothing waits for a writer that never
// comes. The progress store's reason is said; the program still draws its screen.
TEST_F(StoreEndToEnd, AFifoInPlaceOfAStoreNeverHoldsTheProgramUp) {
    for (const char* name : {"progress.sqlite", "SingleViewCoreData.sqlite"}) {
        SCOPED_TRACE(name);
        fs::remove_all(dir / "data");
        fs::create_directories(documents());
        const auto fifo = documents() / name;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const ProcessResult shot = runLexivo({"--data-dir", "data", "--screenshot", "shot.png"});
        EXPECT_EQ(shot.status, 0) << shot.err;
        EXPECT_TRUE(fs::exists(dir / "shot.png"));
        write("cards.txt", std::string(kOpenFlashCards) + "key n\n");
        const ProcessResult replay = runLexivo({"--data-dir", "data", "--replay", "cards.txt"});
        EXPECT_NE(replay.status, 124) << "the replay waited on the FIFO";
        const ProcessResult stats = runLexivo({"--data-dir", "data", "stats"});
        EXPECT_NE(stats.status, 124) << "stats waited on the FIFO";
        if (std::string(name) == "progress.sqlite") {
            EXPECT_EQ(stats.status, 1);
            EXPECT_NE(stats.err.find(fifo.string() + " is a FIFO, not a file"), std::string::npos) << stats.err;
            EXPECT_EQ(replay.status, 1) << "the events were not written";
            EXPECT_NE(replay.err.find("2 answers could not be written to " + fifo.string() + " (" + fifo.string() +
                                      " is a FIFO, not a file); they are kept in " + fifo.string() + ".journal"),
                      std::string::npos)
                << replay.err;
        }
        EXPECT_TRUE(fs::is_fifo(fifo)) << "left where it is";
    }
}

}  // namespace
