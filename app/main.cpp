// lexivo: the vocabulary trainer's command line. Commands live in their own classes in app/;
// this file only wires them to the parser and maps parse errors to exit status 2.

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/DataOptions.h"
#include "app/LookupCommand.h"
#include "app/MainInterface.h"
#include "storage/AppDelegate.h"
#include "support/Diagnostics.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/platform/ShellOptions.h"


int main(int argc, char** argv) {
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
        lexivo::diag::error(std::string(error.what()) + " (try lexivo --help)");
        return 2;
    }

    if (auto problem = dataOptions.problem()) {
        lexivo::diag::error(*problem);
        return 2;
    }
    dataOptions.apply();
    if (lookup.selected()) return lookup.run(std::cin, std::cout, std::cerr);

    if (auto error = shellOptions.installShell()) {
        lexivo::diag::error(*error);
        return 2;
    }
    if (!lexivo::MainInterface::install(std::cerr)) return 1;
    return lexivo::UIApplicationMain(argc, argv, std::nullopt, lexivo::AppDelegate::kClassName);
}
