#pragma once
// Runs a program of the build (the catalogue generator, lexivo) the way a shell would, with
// the given standard input, and collects its exit status and output.

#include <string>
#include <vector>

namespace lexivo::testing {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    static ProcessResult run(const std::vector<std::string>& arguments, const std::string& input = "");
};

}  // namespace lexivo::testing
