// The child of the durability test: saves better times in a loop until it is killed.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "storage/AppStores.h"
#include "storage/DataSaverC.h"
#include "support/Diagnostics.h"
#include "tests/storage/KillChildProtocol.h"

namespace {

void report(const std::string& line) {
    const std::string text = line + "\n";
    // Short lines: one write each, which a pipe never splits.
    if (::write(lexivo::storetest::kProtocolFd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        ::_exit(3);
}

// Any line printed on the console is a failed fetch or save; the system log should only
// carry the "save mainv" line.
bool failed(const lexivo::diag::ScopedCapture& capture) {
    if (!capture.consoleLines().empty()) {
        report("F " + capture.consoleLines().front());
        return true;
    }
    for (const auto& line : capture.systemLogLines())
        if (line.rfind("save mainv ", 0) != 0) {
            report("F " + line);
            return true;
        }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lexivo;
    if (argc != 3) {
        std::fprintf(stderr, "usage: store_kill_child DATA_DIR START\n");
        return 2;
    }
    const long start = std::stol(argv[2]);
    diag::ScopedCapture capture;
    AppStores delegate(DataPaths::underDataDirectory(argv[1]));
    AppStores::ScopedCurrent current(delegate);

    DataSaverC::ensureBestTimeRecord();
    if (failed(capture)) return 1;
    report("E");
    for (long k = start + 1; k <= start + 1000000; ++k) {
        DataSaverC::updateBestTime(storetest::offeredTime(k));
        if (failed(capture)) return 1;
        report(std::to_string(k));
    }
    return 0;
}
