#pragma once
// Runs storm scripts against a lexivo binary (usually the sanitizer build) and shrinks a
// failing script to the shortest one that still fails the same way.

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace lexivo::storm {

enum class Outcome { Pass, Sanitizer, Crash, Hang, Rejected };

const char* outcomeName(Outcome outcome);

struct RunResult {
    Outcome outcome = Outcome::Pass;
    int status = 0;
    std::string report;             // the first lines of what the run wrote to standard error
    std::set<std::string> screens;  // the screens the replay was on at some point
};

struct RunSettings {
    std::filesystem::path binary;
    std::filesystem::path workFolder;  // scratch space of one run at a time
    std::string device = "phone";
    int timeoutSeconds = 300;
};

// Plays `lines` as one replay in a fresh data folder and tells how it ended.
RunResult runStorm(const RunSettings& settings, const std::vector<std::string>& lines);

// The shortest script found (removing ever smaller runs of lines) that still ends with the
// outcome of the first run; tries at most maxRuns runs.
std::vector<std::string> shrinkStorm(const RunSettings& settings, std::vector<std::string> lines, Outcome outcome,
                                     std::size_t maxRuns = 400);

}  // namespace lexivo::storm
