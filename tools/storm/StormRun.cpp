/*
 * Runs a script in a child process and sorts the way it ended into an Outcome, from the exit
 * status and the text on standard error. Shrinking repeats such runs on shorter scripts and keeps
 * a cut only when the outcome stays the same. Runs with the same settings share one work folder,
 * emptied before each, so they must not overlap.
 */
#include "tools/storm/StormRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lexivo::storm {
namespace fs = std::filesystem;
namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Within single quotes only the quote itself is special to the shell, so each one closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const fs::path& path) {
    std::string result = "'";
    for (char c : path.string()) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

bool mentionsSanitizer(const std::string& text) {
    for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"})
        if (text.find(mark) != std::string::npos) return true;
    return false;
}

// The screens the player announced ("replay screen: Match") and the first report lines.
void readErrors(const std::string& errors, RunResult& result) {
    std::istringstream in(errors);
    int kept = 0;
    for (std::string line; std::getline(in, line);) {
        constexpr std::string_view mark = "replay screen: ";
        if (line.rfind(mark, 0) == 0) {
            result.screens.insert(line.substr(mark.size()));
        } else if (kept < 40) {
            result.report += line + '\n';
            ++kept;
        }
    }
}

}  // namespace

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Pass: return "pass";
        case Outcome::Sanitizer: return "sanitizer report";
        case Outcome::Crash: return "crash";
        case Outcome::Hang: return "hang";
        case Outcome::Rejected: return "script rejected";
    }
    return "?";
}

RunResult runStorm(const RunSettings& settings, const std::vector<std::string>& lines) {
    const fs::path work = settings.workFolder;
    fs::remove_all(work);
    fs::create_directories(work / "data");
    {
        std::ofstream script(work / "storm.replay");
        for (const auto& line : lines) script << line << '\n';
    }
    // The command changes into the work folder, so the script and output names are relative to it;
    // a relative binary path would be looked up there too.
    const std::string command = "cd " + quoted(work) +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY LEXIVO_REPLAY_SCREENS=1"
                                " UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 timeout -s KILL " +
                                std::to_string(settings.timeoutSeconds) + " " + quoted(settings.binary) +
                                " --data-dir data --device " + settings.device + " --replay storm.replay >out 2>err";
    const int raw = std::system(command.c_str());
    RunResult result;
    // A signal's number is added to 128 as shells do, so a KILL (9) reads 137 whether the shell
    // reports it or dies of it.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    const std::string errors = readFile(work / "err");
    readErrors(errors, result);
    // Sanitizer text is looked for first, since such a run can also exit with a status that would
    // count as a crash.
    if (mentionsSanitizer(errors)) result.outcome = Outcome::Sanitizer;
    else if (result.status == 137 || result.status == 124) result.outcome = Outcome::Hang;
    else if (result.status == 2) result.outcome = Outcome::Rejected;
    else if (result.status != 0) result.outcome = Outcome::Crash;
    return result;
}

std::vector<std::string> shrinkStorm(const RunSettings& settings, std::vector<std::string> lines, Outcome outcome,
                                     std::size_t maxRuns) {
    std::size_t runs = 0;
    std::size_t chunk = lines.size() / 2;
    while (chunk >= 1 && runs < maxRuns) {
        bool removed = false;
        for (std::size_t start = 0; start < lines.size() && runs < maxRuns;) {
            std::vector<std::string> candidate(lines.begin(), lines.begin() + static_cast<long>(start));
            const std::size_t end = std::min(lines.size(), start + chunk);
            candidate.insert(candidate.end(), lines.begin() + static_cast<long>(end), lines.end());
            ++runs;
            if (!candidate.empty() && runStorm(settings, candidate).outcome == outcome) {
                // After a cut start stays put, because the lines that followed have moved up into
                // its place.
                lines = std::move(candidate);
                removed = true;
            } else {
                start += chunk;
            }
        }
        // A chunk size is tried again as long as a pass removes something. From 10 lines that
        // allow no cut, the sizes go 5, 2, 1, and then 1 / 2 = 0 ends the loop.
        if (!removed) chunk /= 2;
    }
    return lines;
}

}  // namespace lexivo::storm
