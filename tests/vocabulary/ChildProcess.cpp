/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit status and both
 * outputs. A run has a temporary directory of its own, whose files in, out and err become the
 * child's descriptors 0, 1 and 2. The input is complete before the child starts and the outputs
 * are read after it has ended, so nothing has to be pumped in between.
 */
#include "tests/vocabulary/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace lexivo::testing {
namespace {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

// Standard streams go through files, so a chatty child can never block on a full pipe.
ProcessResult ChildProcess::run(const std::vector<std::string>& arguments, const std::string& input) {
    // mkdtemp replaces the six X characters in this string, which then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-child-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::filesystem::path dir = pattern;
    const auto in = dir / "in", out = dir / "out", err = dir / "err";
    // The unnamed stream is closed at the end of this statement, so the input is on file before
    // the child opens it.
    std::ofstream(in, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // The first argument is used as a path, without a search of PATH. A failure comes back as the
    // return value.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProcessResult result;
    if (spawned == 0) {
        int status = 0;
        // A signal can interrupt the wait; it is then simply repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = slurp(out);
        result.err = slurp(err);
    }
    // Comes before the throw, so a failed start leaves no directory behind.
    std::filesystem::remove_all(dir);
    if (spawned != 0) throw std::runtime_error("cannot start " + arguments.at(0));
    return result;
}

}  // namespace lexivo::testing
