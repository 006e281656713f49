// lexivo: the vocabulary trainer's command line. Commands live in their own classes in app/;
// this file only wires them to the parser and maps parse errors to exit status 2.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <string>

#include "app/DataOptions.h"
#include "app/LookupCommand.h"
#include "app/MainInterface.h"
#include "storage/AppDelegate.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/platform/ShellOptions.h"

namespace {

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

static int runLexivo(int argc, char** argv) {
    CLI::App app("Lexivo: a vocabulary trainer for 2,999 common English words and their "
                 "Spanish translations",
                 "lexivo");
    app.set_version_flag("--version", "lexivo " LEXIVO_VERSION, "Print the version and exit");
    lexivo::LookupCommand lookup(app);
    lexivo::platform::ShellOptions shellOptions;  // --device --size --scale --screenshot --replay
    shellOptions.addTo(app);
    lexivo::DataOptions dataOptions(app);  // --data-dir --verbose

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help, --version
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::cerr << "lexivo: " << oneLine(error.what()) << " (try lexivo --help)\n";
        return 2;
    }

    if (auto problem = dataOptions.problem()) {
        std::cerr << "lexivo: " << oneLine(*problem) << '\n';
        return 2;
    }
    dataOptions.apply();
    if (lookup.selected()) return lookup.run(std::cin, std::cout, std::cerr);

    if (auto error = shellOptions.installShell()) {
        std::cerr << "lexivo: " << oneLine(*error) << '\n';
        return 2;
    }
    lexivo::AppDelegate::registerClass();
    if (!lexivo::MainInterface::install(std::cerr)) return 1;
    return lexivo::UIApplicationMain(argc, argv, std::nullopt, lexivo::AppDelegate::kClassName);
}

// Whatever escapes (a file system that fails under us, memory that runs out) ends the program
// with one line and status 1 instead of an abort.
int main(int argc, char** argv) {
    try {
        return runLexivo(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "lexivo: " << oneLine(e.what()) << '\n';
        return 1;
    }
}
