// lexivo: the vocabulary trainer's command line. Commands live in their own classes in app/;
// this file only wires them to the parser and maps parse errors to exit status 2.

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "app/DataOptions.h"
#include "app/ExportCommand.h"
#include "app/ImportCommand.h"
#include "app/LookupCommand.h"
#include "app/MainInterface.h"
#include "app/OptimizeCommand.h"
#include "app/ProgramClock.h"
#include "app/SayCommand.h"
#include "app/StatsCommand.h"
#include "app/SyncCommand.h"
#include "app/WordCommand.h"
#include "speech/Speaker.h"
#include "storage/DataPaths.h"
#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "storage/StudyPreferences.h"
#include "storage/SyncLedger.h"
#include "storage/SyncPreferences.h"
#include "study/MemoryModel.h"
#include "support/Diagnostics.h"
#include "ui/kit/ServiceShutdown.h"
#include "ui/kit/UIApplication.h"
#include "ui/platform/ShellOptions.h"
#include "ui/widgets/BaseC.h"

static int runLexivo(int argc, char** argv) {
    CLI::App app(
        "Lexivo: a vocabulary trainer for 2,999 common English words and their "
        "Spanish translations",
        "lexivo");
    app.set_version_flag("--version", "lexivo " LEXIVO_VERSION, "Print the version and exit");
    lexivo::LookupCommand lookup(app);
    lexivo::WordCommand word(app);
    lexivo::SayCommand say(app);
    lexivo::StatsCommand stats(app);
    lexivo::OptimizeCommand optimize(app);
    lexivo::SyncCommand sync(app);
    lexivo::ExportCommand exportCommand(app);
    lexivo::ImportCommand importCommand(app);
    lexivo::platform::ShellOptions shellOptions;  // --device --size --scale --screenshot --replay
    shellOptions.addTo(app);
    lexivo::DataOptions dataOptions(app);  // --data-dir --verbose, before or after a subcommand
    dataOptions.addToSubcommands(app);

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
    // Every word is scheduled with the learner's retention: the store folds its memories again
    // when it was folded with another.
    {
        lexivo::MemoryModel model = lexivo::currentMemoryModel();
        model.retention =
            lexivo::StudyPreferences::read(lexivo::NSUserDefaults::standardUserDefaults()).desiredRetention;
        lexivo::setCurrentMemoryModel(model);
    }
    if (lookup.selected()) return lookup.run(std::cin, std::cout, std::cerr);
    if (say.selected()) return say.run(std::cerr);
    const auto storeFile = lexivo::DataPaths::resolve().documentsDirectory / lexivo::ProgressStore::kFileName;
    // Whoever opens the store learns the learner's own words from it (the window and stats with
    // the rest of the progress, sync and export from the store they open), so a launch opens the
    // store once, on the recorder's thread. An import reads its file against them before it
    // opens the store.
    if (importCommand.selected() || word.selected()) lexivo::loadOwnWords(storeFile);
    if (word.selected()) return word.run(std::cout, std::cerr);
    if (sync.selected()) return sync.run(std::cout, std::cerr);
    if (exportCommand.selected()) return exportCommand.run(std::cout, std::cerr);
    const auto wallClock = lexivo::programWallClock();
    if (!wallClock) {
        lexivo::diag::error(wallClock.error().message);
        return 2;
    }
    if (stats.selected()) return stats.run(*wallClock, std::cout, std::cerr);
    if (optimize.selected()) return optimize.run(*wallClock, std::cout, std::cerr);
    if (importCommand.selected()) return importCommand.run(*wallClock, std::cout, std::cerr);

    if (const auto installed = shellOptions.installShell(); !installed) {
        lexivo::diag::error(installed.error().message);
        return 2;
    }
    // Every change to the progress store goes through its one owner, on a thread of its own;
    // what is still queued when the application returns is written before the program ends.
    // The main screen is handed it as the window opens.
    std::optional<lexivo::ProgressRecorder::Installed> installed;
    if (!lexivo::MainInterface::install(std::cerr, [&installed] { return installed ? installed->get() : nullptr; }))
        return 1;
    auto& progress = installed.emplace(storeFile, *wallClock);
    // With a sync folder set, the window's progress is kept in step with it by the same owner:
    // at launch, when a panel closes, every minute, and once more after its last writes.
    if (const auto folder = lexivo::SyncPreferences::folder(lexivo::NSUserDefaults::standardUserDefaults())) {
        progress.recorder().syncThrough(*folder);
        lexivo::BaseC::whenAnyPanelCloses([&progress] { progress.recorder().requestSync(); });
    }
    // The shell ends these before the window system goes, the speaker first: its worker plays
    // through SDL's audio. The owner's stop writes what was recorded (or keeps it in the
    // journal), whatever the window's end does.
    lexivo::ServiceShutdown::add([&progress] { progress.recorder().stop(); });
    lexivo::ServiceShutdown::add(lexivo::speech::stopSpeaker);
    int status = lexivo::UIApplicationMain(argc, argv, std::nullopt, lexivo::AppDelegate::kClassName);
    lexivo::ServiceShutdown::run();              // a shell that never started has not run them
    lexivo::BaseC::whenAnyPanelCloses(nullptr);  // it reaches the owner, which goes with this scope
    // Answers that did not reach the store are not "done", even when they wait in the journal.
    if (status == 0 && !progress.recorder().writtenAtStop()) status = 1;
    return status;
}

// Whatever escapes (a file system that fails under us, memory that runs out) ends the program
// with one line and status 1 instead of an abort.
int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) makes a write fail with "File too large", which the file's
    // writer reports, instead of killing the program with a core dump.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return runLexivo(argc, argv);
    } catch (const std::exception& e) {
        lexivo::diag::error(e.what());
        return 1;
    }
}
