// The files lexivo writes, end to end: every command that writes a file (say --wav, stats
// --plot, --screenshot, a replay's screenshot line) refuses a target that is no file at once
// with exit status 2 and leaves it alone; a full disk (a small tmpfs) keeps the old file and
// names the reason. Also the general options after a subcommand, and lines that carry text
// from outside escaped once.

#include "tests/e2e/LexivoProcess.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace lexivo::e2e {
namespace {

class FilesEndToEnd : public LexivoProcessTest {
protected:
    // Runs a shell command in the test's folder; LEXIVO names the binary.
    ProcessResult runShell(const std::string& script) const {
        write("script.sh", script);
        const std::string command =
            "cd '" + dir.string() + "' && LEXIVO='" LEXIVO_BINARY "' timeout 120 sh script.sh >out 2>err";
        ProcessResult run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = readFile(dir / "out");
        run.err = readFile(dir / "err");
        return run;
    }
};

TEST_F(FilesEndToEnd, EveryWriterRefusesATargetThatIsNoFileAtOnceAndLeavesItAlone) {
    write("victim.txt", "keep");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo.out").c_str(), 0600), 0);
    fs::create_symlink("victim.txt", dir / "link.out");
    const struct {
        const char* target;
        const char* says;
        fs::file_type stays;
    } targets[] = {
        {"folder", "folder is a folder, not a file", fs::file_type::directory},
        {"folder/", "folder/ is a folder, not a file", fs::file_type::directory},
        {"fifo.out", "fifo.out is a FIFO, not a file", fs::file_type::fifo},
        {"link.out", "link.out is a link, not a file", fs::file_type::symlink},
        {"/dev/null", "/dev/null is a device, not a file", fs::file_type::character},
    };
    const auto commands = [](const std::string& target) {
        return std::vector<std::vector<std::string>>{
            {"say", "casa", "--wav", target},
            {"--data-dir", "data", "stats", "--plot", target},
            {"--screenshot", target},
            {"--replay", "shots.replay"},
        };
    };
    for (const auto& t : targets) {
        write("shots.replay", std::string("wait 0.1\nscreenshot ") + t.target + "\n");
        for (const auto& args : commands(t.target)) {
            SCOPED_TRACE(args[0] + " " + args.back() + " -> " + t.target);
            const auto started = std::chrono::steady_clock::now();
            const auto run = runLexivo(args);
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "it waited";
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_NE(run.err.find(t.says), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "") << "refused before anything is done";
            EXPECT_EQ(fs::symlink_status(t.target[0] == '/' ? fs::path(t.target) : dir / t.target).type(), t.stays);
            EXPECT_EQ(readFile(dir / "victim.txt"), "keep");
        }
    }
    // An empty name is refused like --screenshot's.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"say", "hola", "--wav", ""}, {"--data-dir", "data", "stats", "--plot", ""}, {"--screenshot", ""}}) {
        SCOPED_TRACE(args[0]);
        const auto run = runLexivo(args, "SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("the file name is empty"), std::string::npos) << run.err;
    }
}

// The writer used to go through NAME.part: somebody's file of that name is left as it is.
TEST_F(FilesEndToEnd, AFileNamedLikeTheOldTemporaryIsLeftAlone) {
    write("notes.wav.part", "my notes");
    const auto run = runLexivo({"say", "casa", "--wav", "notes.wav"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir / "notes.wav.part"), "my notes");
    EXPECT_EQ(readFile(dir / "notes.wav").substr(0, 4), "RIFF");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"err", "notes.wav", "notes.wav.part", "out"}));
}

// A full disk for real: a tmpfs of two pages, one of them taken by the old file, mounted in a
// mount namespace of the shell's own (unshare -rm: root or an unprivileged user namespace).
TEST_F(FilesEndToEnd, OnAFullDiskTheOldFileIsKeptAndTheReasonGiven) {
    const auto run = runShell(R"(
unshare -rm sh -c '
  mkdir -p full && mount -t tmpfs -o size=8k lexivo-test full || exit 77
  for command in "say casa --wav full/old.bin" "--data-dir data stats --plot full/old.bin" "--screenshot full/old.bin"; do
    printf "the old file" > full/old.bin
    $LEXIVO $command >/dev/null 2>>messages
    echo "status $?"
    cat full/old.bin; echo
    ls -A full
  done
  cat messages >&2
'
)");
    if (run.status == 77) GTEST_SKIP() << "no mount namespace for a small tmpfs here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "status 1\nthe old file\nold.bin\n"
              "status 1\nthe old file\nold.bin\n"
              "status 1\nthe old file\nold.bin\n");
    const auto lines = splitLines(run.err);
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_EQ(lines[0], "lexivo say: cannot write full/old.bin: No space left on device");
    EXPECT_EQ(lines[1], "lexivo stats: cannot write full/old.bin: No space left on device");
    EXPECT_EQ(lines[2], "lexivo: --screenshot: cannot write full/old.bin: No space left on device");
}

// A file-size limit (ulimit -f, in blocks of 1 KiB) cuts the write short: lexivo says so and ends
// normally, rather than being killed by SIGXFSZ with the old file gone.
TEST_F(FilesEndToEnd, AFileSizeLimitIsAMessageNotACrash) {
    const auto run = runShell(R"(
printf "the old file" > old.wav
(ulimit -f 4; $LEXIVO say "encogimiento de hombros" --wav old.wav >/dev/null)
echo "status $?"
cat old.wav
)");
    EXPECT_EQ(run.out, "status 1\nthe old file");
    // (A library may add a line of its own about the limit.)
    EXPECT_NE(run.err.find("lexivo say: cannot write old.wav: File too large\n"), std::string::npos) << run.err;
}

TEST_F(FilesEndToEnd, GeneralOptionsGoBeforeOrAfterTheSubcommand) {
    write("a-file", "not a folder");
    const std::vector<std::vector<std::string>> placements = {
        {"--data-dir", "a-file", "stats"},           {"stats", "--data-dir", "a-file"},
        {"stats", "--json", "--data-dir", "a-file"}, {"--verbose", "stats", "--data-dir", "a-file", "--json"},
        {"lookup", "--data-dir", "a-file", "house"}, {"say", "--verbose", "--data-dir", "a-file", "hola"},
    };
    for (const auto& args : placements) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const auto run = runLexivo(args, "SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("a-file exists and is not a folder"), std::string::npos) << run.err;
    }
    auto run = runLexivo({"stats", "--json", "--data-dir", "data", "--verbose"}, "LEXIVO_NOW=2026-12-14T10:00:00Z");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"wordsSeen\": 0"), std::string::npos) << run.out;
    run = runLexivo({"lookup", "--verbose", "house"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* command : {"stats", "say", "lookup"}) {
        SCOPED_TRACE(command);
        run = runLexivo({command, "--help"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("General options"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("--data-dir"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("--verbose"), std::string::npos) << run.out;
    }
}

// Text from outside is escaped where the line is written, once: an ESC shows as \x1B, never
// as \\x1B (an escape escaped again).
TEST_F(FilesEndToEnd, TextFromOutsideIsEscapedOnce) {
    const auto run = runLexivo({"stats"}, "LEXIVO_NOW=\"$(printf 'x\\033[31my')\"");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("LEXIVO_NOW: \"x\\x1B[31my\" is not a UTC time"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

// Without a sound card ALSA prints its own lines to standard error before SDL gives up on it;
// they are kept off the terminal, and lexivo's own line stays.
TEST_F(FilesEndToEnd, ALSAsOwnErrorLinesStayOffTheTerminal) {
    for (const char* driver : {"SDL_AUDIODRIVER=", "SDL_AUDIODRIVER=alsa", "SDL_AUDIODRIVER=ALSA"}) {
        SCOPED_TRACE(driver);
        const auto run = runLexivo({"say", "hola"}, driver);
        EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
        if (run.status != 0) {
            EXPECT_NE(run.err.find("lexivo say: no audio device ("), std::string::npos) << run.err;
        }
    }
}

}  // namespace
}  // namespace lexivo::e2e
