// `lexivo lookup` and the program's command line, run as a user runs them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/vocabulary/ChildProcess.h"

namespace lexivo::testing {
namespace {

// Puts the program's path in front as argv[0]. The vector is taken by value because it is changed
// here.
ProcessResult lexivo(std::vector<std::string> arguments, const std::string& input = "") {
    arguments.insert(arguments.begin(), LEXIVO_EXECUTABLE);
    return ChildProcess::run(arguments, input);
}

// A query with several translations prints the label's word first and then the others in list
// order, without repeating it: "CERCA" gives near, then close, closer, fence and nearby.
TEST(LookupCommand, PrintsTheTwoLabelTextsForEachQueryThenTheOtherEnglishWords) {
    // The expected status is 0 when all queries match and 1 as soon as one does not, even if
    // others did: "House" with "hous" prints an answer and a message and ends with 1. Empty
    // standard input holds no query and counts as success. After "--", the text "-x" is a query
    // and not an option.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        std::string out;
    } cases[] = {
        // A Spanish word: the main screen's line, then each other English word it translates.
        {{"lookup", "house", "CERCA", "m\u00e1s"},
         "",
         0,
         "house\tcasa\nCERCA\tnear\nCERCA\tclose\nCERCA\tcloser\nCERCA\tfence\nCERCA\tnearby\n"
         "m\u00e1s\tplus\nm\u00e1s\telse\nm\u00e1s\tmore\nm\u00e1s\tmost\n"},
        {{"lookup", "sufrir", "zona", "casa"},
         "",
         0,
         "sufrir\tundergo\nsufrir\tsuffer\nzona\tzone\ncasa\thome\ncasa\thouse\n"},
        {{"lookup", "House", "hous"}, "", 1, "House\tcasa\nno catalogue word matches \"hous\"\n"},
        {{"lookup", "--", "-x"}, "", 1, "no catalogue word matches \"-x\"\n"},
        {{"lookup", ""}, "", 1, "(empty query: the search field and both labels are cleared)\n"},
        // Without TEXT: one query per line of standard input, CRLF line ends allowed.
        {{"lookup"},
         "n't\r\nMil millones\nacerca de",
         0,
         "n't\tNuevo Testamento\nMil millones\tbillion\nacerca de\tabout\n"},
        {{"lookup"}, "A.M\nmas\n", 1, "A.M\tAM\nno catalogue word matches \"mas\"\n"},
        {{"lookup"}, "", 0, ""},
    };
    for (const auto& c : cases) {
        const ProcessResult run = lexivo(c.arguments, c.input);
        EXPECT_EQ(run.status, c.status) << c.out;
        EXPECT_EQ(run.out, c.out);
        // A query without a match is an ordinary answer on standard output, so standard error
        // stays empty in all these cases.
        EXPECT_EQ(run.err, "");
    }
}

TEST(LookupCommand, ReportsIllFormedUtf8AndGoesOn) {
    // The byte E1 opens a three-byte sequence that the line end cuts short, so it is shown as one
    // U+FFFD. The line after it must still be answered.
    ProcessResult run = lexivo({"lookup"}, "house\ncas\xe1\nfoot\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "house\tcasa\nfoot\tpie\n");
    EXPECT_EQ(run.err, "lexivo lookup: line 2 is not valid UTF-8: \"cas\uFFFD\" (bad bytes shown as U+FFFD)\n");

    // Arguments are numbered from 1 after "lookup", so the bad bytes are argument 2.
    run = lexivo({"lookup", "zone", "\xff\xfe"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "zone\tzona\n");
    EXPECT_NE(run.err.find("argument 2 is not valid UTF-8"), std::string::npos) << run.err;
}

// A query is echoed to a terminal: its control characters are shown, never obeyed.
TEST(LookupCommand, ControlCharactersOfAQueryArePrintedEscaped) {
    // The escape and bell characters come out as \x1B and \x07, a tab as \t. A backslash is
    // doubled, so typed text cannot be confused with an escape.
    ProcessResult run = lexivo({"lookup", "\x1b[2J\x1b]0;owned\a", "tab\there", "back\\slash"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "no catalogue word matches \"\\x1B[2J\\x1B]0;owned\\x07\"\n"
              "no catalogue word matches \"tab\\there\"\n"
              "no catalogue word matches \"back\\\\slash\"\n");

    // The explicit length is needed because the NUL would otherwise end the text after "ho": the
    // three lines have 7, 3 and 5 bytes, 15 together. The literal is split before "1m" because the
    // hex escape would swallow the digit 1.
    run = lexivo({"lookup"}, std::string("ho\0use\n\x1b\xff\n\xc2\x9b"
                                         "1m\n",
                                         15));
    EXPECT_EQ(run.status, 1);
    // The bytes C2 9B are well-formed UTF-8 for the control character U+009B, so this query is
    // looked up and escaped, not rejected.
    EXPECT_EQ(run.out, "no catalogue word matches \"ho\\x00use\"\nno catalogue word matches \"\\u009B1m\"\n");
    EXPECT_EQ(run.err, "lexivo lookup: line 2 is not valid UTF-8: \"\\x1B\uFFFD\" (bad bytes shown as U+FFFD)\n");
}

// A line is a query of at most 64 KiB: a longer one gets one error line, and the lines after
// it are still looked up.
TEST(LookupCommand, ALineTooLongIsReportedOnceAndTheNextOnesAreRead) {
    // The middle line has 102400 bytes, well over the limit of 65536.
    const ProcessResult run = lexivo({"lookup"}, "house\n" + std::string(100 * 1024, 'a') + "\nfoot\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "house\tcasa\nfoot\tpie\n");
    EXPECT_EQ(run.err, "lexivo lookup: line 2 is longer than 65536 bytes; it is skipped\n");
}

// Reads the resident memory of a process from Linux's /proc. The six characters of "VmRSS:" are
// cut off, and stol skips the blanks and stops before the unit. Returns -1 when there is no such
// line, for example because the process has ended.
long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A line that never ends (standard input from /dev/zero) is read in constant memory.
TEST(LookupCommand, ALineWithoutEndDoesNotGrowTheProgram) {
    char errName[] = "/tmp/lexivo-lookup-err-XXXXXX";
    const int errFd = ::mkstemp(errName);
    ASSERT_GE(errFd, 0);
    // ChildProcess::run waits for its program to end, which this one is not expected to do, so the
    // test forks and later kills it.
    const pid_t child = ::fork();
    // The child makes nothing but system calls up to the exec. If that fails, _exit leaves without
    // running the test program's exit handlers.
    if (child == 0) {
        const int zero = ::open("/dev/zero", O_RDONLY);
        ::dup2(zero, 0);
        ::dup2(errFd, 2);
        ::execl(LEXIVO_EXECUTABLE, LEXIVO_EXECUTABLE, "lookup", nullptr);
        ::_exit(127);
    }
    // Gives the program time to start and set up its buffers, so the difference measured later is
    // growth from reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long start = residentKiB(child);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long end = residentKiB(child);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by SIGKILL shows that the program was still running when the test stopped it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ended by itself: " << status;
    // A failed reading is -1 and would make the difference below meaningless.
    EXPECT_GT(start, 0);
    EXPECT_LT(end - start, 16 * 1024) << "grew from " << start << " KiB to " << end << " KiB";
    std::ifstream errFile(errName);
    // The braces matter: with parentheses this could be parsed as a function declaration.
    const std::string err{std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>()};
    // The message is already there although the line never ended, and it is there once.
    EXPECT_EQ(err, "lexivo lookup: line 1 is longer than 65536 bytes; it is skipped\n");
    ::close(errFd);
    ::unlink(errName);
}

TEST(CommandLine, HelpVersionAndBadUsage) {
    ProcessResult run = lexivo({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("lookup"), std::string::npos);

    run = lexivo({"lookup", "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("TEXT"), std::string::npos);

    run = lexivo({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "lexivo " LEXIVO_VERSION "\n");

    // Bad usage ends with status 2, distinct from the 1 of a query without a match, and gives one
    // line on standard error and nothing on standard output.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--bogus"}, {"lookup", "--bogus"}, {"frobnicate"}}) {
        run = lexivo(bad);
        EXPECT_EQ(run.status, 2) << bad.back();
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.err.starts_with("lexivo: ")) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace lexivo::testing
