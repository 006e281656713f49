/*
 * Adds the sync subcommand to the parser and, when it was chosen, makes one pass between the
 * progress store and the sync folder. A folder given on the command line is checked while parsing
 * and saved as the preference first, so the pass reads its folder from the preference in either
 * case. run() then opens the store, takes in the journal, lets FolderSync work and prints its
 * counts as one sentence. It returns 2 without a folder and 1 when the store or the pass fails.
 */
#include "app/SyncCommand.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "storage/DataPaths.h"
#include "storage/FolderSync.h"
#include "storage/NSUserDefaults.h"
#include "storage/ProgressJournal.h"
#include "storage/ProgressStore.h"
#include "storage/SyncPreferences.h"
#include "support/PrintableText.h"

namespace lexivo {
namespace {

// CLI11 calls this while parsing: an empty result accepts the value, other text rejects it with
// that text as the reason.
std::string folderProblem(const std::string& dir) {
    std::error_code ec;
    if (dir.empty()) return "the folder name is empty";
    // With ec, a path that cannot be examined counts as no folder instead of throwing.
    if (!std::filesystem::is_directory(dir, ec)) return dir + " is not a folder";
    return {};
}

}  // namespace

SyncCommand::SyncCommand(CLI::App& app)
    : command_(app.add_subcommand("sync", "Keep your progress in step with other machines through a synced folder")) {
    command_->add_option("--folder", folder_, "Sync through DIR from now on (a folder a sync engine shares)")
        ->type_name("DIR")
        ->check(folderProblem);
}

bool SyncCommand::selected() const { return command_->parsed(); }

int SyncCommand::run(std::ostream& out, std::ostream& err) const {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // Made absolute because the preference outlives this run: "shared" typed in /data is kept as
    // /data/shared, wherever the next run starts.
    if (folder_) SyncPreferences::setFolder(defaults, std::filesystem::absolute(*folder_));
    const auto folder = SyncPreferences::folder(defaults);
    if (!folder) {
        err << "lexivo sync: no sync folder is set yet (lexivo sync --folder DIR)\n";
        return 2;
    }
    const auto documents = DataPaths::resolve().documentsDirectory;
    std::error_code ec;
    std::filesystem::create_directories(documents, ec);
    auto store = ProgressStore::open(documents / ProgressStore::kFileName);
    if (!store) {
        err << "lexivo sync: cannot open the progress store: " << escapeControls(store.error().message) << '\n';
        return 1;
    }
    // Answers an earlier run could not write wait in the journal: in before they travel.
    takeInJournal(documents / ProgressStore::kFileName, **store);
    const SyncReport report = FolderSync(**store, *folder).run();
    if (report.problem) {
        err << "lexivo sync: " << escapeControls(*report.problem) << '\n';
        return 1;
    }
    if (report.oldDevice)
        out << "This data folder was synced from another place (a copy): it syncs under a new device id from now"
               " on, so that the two never share one log.\n";
    out << "Synced through " << escapeControls(folder->string()) << ": " << report.merged.taken
        << " new event(s) taken, " << report.merged.undone << " taken back, " << report.merged.marks
        << " star mark(s); " << report.written << " line(s) written to this machine's log";
    // The pass and the merge count refusals apart: 2 and 1 print as "3 line(s) refused".
    if (const int refused = report.refused + report.merged.refused; refused > 0)
        out << "; " << refused << " line(s) refused";
    if (report.damaged > 0) out << "; " << report.damaged << " damaged line(s) skipped";
    if (report.merged.waiting > 0) out << "; " << report.merged.waiting << " line(s) wait for a word not known yet";
    if (report.readAgain > 0) out << "; " << report.readAgain << " log(s) changed and read again";
    out << '\n';
    return 0;
}

}  // namespace lexivo
