/*
 * Carries out the export subcommand: the constructor registers it with its two file options, and
 * after parsing run() turns the store's contents into one output file. run() opens the progress
 * store only when its file exists, makes the learner's own words known and puts a ledger over the
 * store. It then hands replaceFileStreamed a callback that produces either the tab-separated list,
 * built whole in memory, or the history, passed on event by event. Ledger failures travel up as
 * Expected values, and run() prints them and picks the exit status.
 */
#include "app/ExportCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "app/HistoryJson.h"
#include "storage/DataPaths.h"
#include "storage/ProgressStore.h"
#include "storage/SyncLedger.h"
#include "study/CatalogueWords.h"
#include "study/GrammarJudge.h"
#include "study/WallClock.h"
#include "study/WordList.h"
#include "support/AtomicFile.h"
#include "support/PrintableText.h"
#include "vocabulary/GrammarTables.h"

namespace lexivo {
namespace {

// Four decimals, rounded: 12.34567 becomes "12.3457" and 3 becomes "3.0000".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// One line of the list. Only a word in the Review state carries stability and difficulty; one in
// another state is tagged state:new without them.
std::string tsvLine(const std::string& english, const WordMemory& m, bool starred) {
    std::string tags = std::string("state:") + (m.state == MemoryState::Review ? "review" : "new");
    // The first ten characters are the date alone, as in 2024-05-01, so the day is the UTC day and
    // may differ from the learner's local one.
    if (m.due) tags += " due:" + formatUtcTime(*m.due).substr(0, 10);
    if (m.state == MemoryState::Review)
        tags += " stability:" + number(m.stability) + " difficulty:" + number(m.difficulty);
    if (starred) tags += " starred";
    // A noun goes out with its article ("la casa"), as a teacher writes it and as an import
    // takes it back (the learner's own gender). A spreadsheet opening the list runs no word as
    // a formula; lexivo import reads it back.
    const std::string spanish = GrammarJudge::shownAnswer(GrammarTables::shared(), english, spanishFor(english));
    return spreadsheetSafeCell(english) + '\t' + spreadsheetSafeCell(spanish) + '\t' + tags + '\n';
}

// The map sorts the lines by English word and gives each word a single line, even when it is both
// studied and starred.
Expected<std::string> tsvText(SyncLedger& ledger) {
    const auto listed = ledger.wordsAndStars();
    if (!listed) return tl::unexpected(listed.error());
    std::map<std::string, WordMemory> words;
    for (const auto& word : listed->words) words[word.english] = word.memory;
    const std::set<std::string> starred(listed->starred.begin(), listed->starred.end());
    // try_emplace leaves a studied word's memory as it is and gives a word that is only starred a
    // default one.
    for (const auto& english : starred) words.try_emplace(english);
    // run() repeats this heading for a missing store; change both together, and keep the column
    // order that of tsvLine.
    std::string text = "#separator:tab\n#columns:English\tSpanish\tTags\n";
    for (const auto& [english, memory] : words) text += tsvLine(english, memory, starred.contains(english));
    return text;
}

// The whole history from one state of the store, its events streamed to `write`.
Expected<> writeHistory(SyncLedger& ledger, const std::function<void(std::string_view)>& write) {
    return ledger.readOnce([&]() -> Expected<> {
        const auto kept = ledger.allFits();
        if (!kept) return tl::unexpected(kept.error());
        std::vector<DeviceFit> fits;
        for (const auto& [fit, device] : *kept) fits.push_back({fit, device});
        const auto marks = ledger.allMarks();
        if (!marks) return tl::unexpected(marks.error());
        const auto words = ledger.allOwnWords();
        if (!words) return tl::unexpected(words.error());
        Expected<> events;
        writeHistoryJson([&](const auto& take) { events = ledger.forEachEvent(take); }, *marks, *words, fits, write);
        return events;
    });
}

}  // namespace

ExportCommand::ExportCommand(CLI::App& app)
    : command_(app.add_subcommand("export", "Write your words and their schedule, or your whole history, to a file")) {
    // CLI11 takes an empty string from a check as acceptance, so no problem has to become "".
    auto check = [](const std::string& file) { return outputFileProblem(file).value_or(""); };
    auto* tsv = command_->add_option("--tsv", tsvFile_, "Words studied or starred, tab-separated, with their schedule")
                    ->type_name("FILE")
                    ->check(check);
    auto* json = command_->add_option("--json", jsonFile_, "The whole history (for lexivo import --json)")
                     ->type_name("FILE")
                     ->check(check);
    // With both refused together, run() can let tsvFile_ alone decide the format.
    tsv->excludes(json);
    command_->require_option(1);
}

bool ExportCommand::selected() const { return command_->parsed(); }

int ExportCommand::run(std::ostream& out, std::ostream& err) const {
    const auto file = DataPaths::resolve().documentsDirectory / ProgressStore::kFileName;
    std::error_code ec;
    std::unique_ptr<ProgressStore> store;
    // Without a store file the pointer stays null, and the export still succeeds with an empty
    // list or history.
    if (std::filesystem::exists(file, ec)) {
        auto opened = ProgressStore::open(file);
        if (!opened) {
            err << "lexivo export: cannot read the progress store: " << escapeControls(opened.error().message) << '\n';
            return 1;
        }
        store = std::move(*opened);
    }
    // Their Spanish goes into the list.
    if (const Expected<> known = store ? makeOwnWordsKnown(*store) : Expected<>(); !known) {
        err << "lexivo export: " << escapeControls(known.error().message) << '\n';
        return 1;
    }
    // Declared after the store, so it is destroyed before it.
    std::optional<SyncLedger> ledger;
    if (store) ledger.emplace(*store);
    const std::string target = tsvFile_ ? *tsvFile_ : *jsonFile_;
    // Streamed: the events go from one state of the store to the file one at a time.
    const FileContent content = [&](const std::function<void(std::string_view)>& write) -> Expected<> {
        if (tsvFile_) {
            // The text is complete before the first write, so a ledger error leaves nothing half
            // written here.
            const Expected<std::string> text =
                ledger ? tsvText(*ledger) : Expected<std::string>("#separator:tab\n#columns:English\tSpanish\tTags\n");
            if (text) write(*text);
            // Drops the text and keeps the error, if there is one.
            return text.map([](const std::string&) {});
        }
        if (ledger) return writeHistory(*ledger, write);
        writeHistoryJson([](const auto&) {}, {}, {}, {}, write);
        return {};
    };
    if (const Expected<> written = replaceFileStreamed(target, content); !written) {
        err << "lexivo export: " << escapeControls(written.error().message) << '\n';
        // The target passed this check at parsing but can change before the write, hence the
        // second look.
        return outputFileProblem(target) ? 2 : 1;  // a refused target is a bad argument
    }
    out << "Wrote " << escapeControls(target) << '\n';
    return 0;
}

}  // namespace lexivo
