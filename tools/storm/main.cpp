// lexivo-storm: random input storms over every screen of lexivo, on every device preset.
//
//   lexivo-storm --binary build/sanitize/app/lexivo --seeds 1-20 --events 500 --out storm-out
//
// Each seed and device gives one replay script; a run that ends in a sanitizer report, a
// crash or a hang is shrunk to the shortest script that still does so, which is kept in the
// output folder. Prints the events run, the screens reached and the failures; exit status 1
// when anything failed.

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/storm/StormRun.h"
#include "tools/storm/StormScript.h"
#include "ui/platform/ScreenOptions.h"

namespace {

using namespace lexivo::storm;
namespace fs = std::filesystem;

// "1-20" or "3,7,9" or "5".
std::vector<std::uint64_t> parseSeeds(const std::string& text) {
    std::vector<std::uint64_t> seeds;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        const auto dash = part.find('-');
        if (dash == std::string::npos) {
            seeds.push_back(std::stoull(part));
        } else {
            const auto first = std::stoull(part.substr(0, dash)), last = std::stoull(part.substr(dash + 1));
            for (auto s = first; s <= last; ++s) seeds.push_back(s);
        }
    }
    return seeds;
}

int stormMain(int argc, char** argv) {
    CLI::App app("Random input storms over every screen of lexivo", "lexivo-storm");
    std::string binary, seedText = "1-4", outFolder = "storm-out";
    std::vector<std::string> devices;
    std::size_t events = 500;
    int timeout = 300;
    app.add_option("--binary", binary, "The lexivo to run (the sanitizer build)")->required();
    app.add_option("--seeds", seedText, "Seeds: 1-20, 3,7,9 or 5");
    app.add_option("--events", events, "Events per script");
    app.add_option("--devices", devices, "Device presets (all when not given)")->delimiter(',');
    app.add_option("--out", outFolder, "Where shrunk failing scripts are kept");
    app.add_option("--timeout", timeout, "Seconds before a run counts as a hang");
    CLI11_PARSE(app, argc, argv);

    std::vector<std::uint64_t> seeds;
    try {
        seeds = parseSeeds(seedText);
    } catch (const std::exception&) {
        std::cerr << "lexivo-storm: bad --seeds \"" << seedText << "\"\n";
        return 2;
    }
    std::vector<lexivo::platform::Device> presets;
    for (const auto& device : lexivo::platform::deviceTable())
        if (devices.empty() || std::find(devices.begin(), devices.end(), device.name) != devices.end())
            presets.push_back(device);
    if (presets.empty()) {
        std::cerr << "lexivo-storm: no known device among --devices\n";
        return 2;
    }

    fs::create_directories(outFolder);
    const fs::path work = fs::temp_directory_path() / ("lexivo-storm-" + std::to_string(::getpid()));
    std::size_t runs = 0, eventsRun = 0, failures = 0;
    std::set<std::string> screens;
    const auto started = std::chrono::steady_clock::now();
    for (const auto& device : presets) {
        RunSettings settings{fs::absolute(binary), work, std::string(device.name), timeout};
        for (auto seed : seeds) {
            const auto lines = stormScript({device.width, device.height}, seed, events);
            const RunResult result = runStorm(settings, lines);
            ++runs;
            eventsRun += lines.size();
            screens.insert(result.screens.begin(), result.screens.end());
            if (result.outcome == Outcome::Pass) continue;
            ++failures;
            std::cout << device.name << " seed " << seed << ": " << outcomeName(result.outcome) << " (status "
                      << result.status << ")\n"
                      << result.report;
            const auto shortest = shrinkStorm(settings, lines, result.outcome);
            const fs::path kept =
                fs::path(outFolder) / (std::string(device.name) + "-" + std::to_string(seed) + ".replay");
            std::ofstream out(kept);
            out << "# lexivo-storm: " << outcomeName(result.outcome) << " on --device " << device.name << ", seed "
                << seed << "\n";
            for (const auto& line : shortest) out << line << '\n';
            std::cout << "  shrunk to " << shortest.size() << " lines: " << kept.string() << "\n";
        }
    }
    fs::remove_all(work);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "storm: " << runs << " runs, " << eventsRun << " events on " << presets.size() << " devices in "
              << static_cast<long>(seconds) << " s; " << failures << " failures\n";
    std::cout << "screens reached:";
    for (const auto& screen : screens) std::cout << ' ' << screen;
    std::cout << '\n';
    return failures == 0 ? 0 : 1;
}

}  // namespace

// A folder that cannot be made or a run that cannot be started is one line and status 1, not
// an abort.
int main(int argc, char** argv) {
    try {
        return stormMain(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "lexivo-storm: " << e.what() << '\n';
        return 1;
    }
}
