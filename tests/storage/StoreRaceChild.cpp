// The child of the race test: opens the store under DATA_DIR, writes "R" when it is ready,
// waits for a line on standard input and then either offers TIME as the best time or, with
// "ensure", makes sure the record exists (as a first launch does). Exit status 1 when an
// operation printed a failure.

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "storage/AppStores.h"
#include "storage/DataSaverC.h"
#include "support/Diagnostics.h"

int main(int argc, char** argv) {
    using namespace lexivo;
    if (argc != 3) {
        std::fprintf(stderr, "usage: store_race_child DATA_DIR TIME|ensure\n");
        return 2;
    }
    const std::string what = argv[2];
    diag::ScopedCapture capture;
    AppStores delegate(DataPaths::underDataDirectory(argv[1]));
    AppStores::ScopedCurrent current(delegate);
    // The store is open (and, on an empty folder, laid out) before the start.
    if (what != "ensure") DataSaverC::ensureBestTimeRecord();
    else delegate.managedObjectContext();
    std::cout << "R" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    if (what == "ensure") DataSaverC::ensureBestTimeRecord();
    else DataSaverC::updateBestTime(std::stod(what));
    for (const auto& line : capture.consoleLines()) std::fprintf(stderr, "%s\n", line.c_str());
    return capture.consoleLines().empty() ? 0 : 1;
}
