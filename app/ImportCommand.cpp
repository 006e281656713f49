#include "app/ImportCommand.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "app/HistoryJson.h"
#include "storage/DataPaths.h"
#include "storage/ProgressJournal.h"
#include "storage/ProgressStore.h"
#include "storage/SyncLedger.h"
#include "study/CatalogueWords.h"
#include "study/WordList.h"
#include "support/BoundedFile.h"
#include "support/PrintableText.h"
#include "vocabulary/GrammarTables.h"

namespace lexivo {
namespace {

std::unique_ptr<ProgressStore> openStore(std::ostream& err) {
    const auto documents = DataPaths::resolve().documentsDirectory;
    std::error_code ec;
    std::filesystem::create_directories(documents, ec);
    auto store = ProgressStore::open(documents / ProgressStore::kFileName);
    if (store) {
        takeInJournal(documents / ProgressStore::kFileName, **store);  // an earlier run's answers first
        return std::move(*store);
    }
    err << "lexivo import: cannot open the progress store: " << escapeControls(store.error().message) << '\n';
    return nullptr;
}

// An empty result means the failure was already reported, so callers just return 1. An empty file
// that reads well still gives a text, of length zero.
std::optional<std::string> readInput(const std::string& file, std::size_t limit, std::ostream& err) {
    auto read = readBoundedFile(file, limit);
    if (!read.ok()) {
        err << "lexivo import: the file " << escapeControls(file) << ' ' << escapeControls(read.problem) << '\n';
        return std::nullopt;
    }
    return std::move(read.text);
}

}  // namespace

ImportCommand::ImportCommand(CLI::App& app)
    : command_(app.add_subcommand("import", "Add your own words from a word list, or merge an exported history")) {
    auto* list = command_->add_option("FILE", wordList_, "A word list: English<TAB>Spanish a line (UTF-8)");
    command_->add_flag("--first", first_, "Review the imported words before the catalogue's new words");
    auto* json = command_->add_option("--json", jsonFile_, "A history written by lexivo export --json, to merge")
                     ->type_name("FILE");
    list->excludes(json);
    // Two are allowed so that --first can go with FILE. The parser therefore also lets --first
    // through alone, which run() has to catch, and together with --json, where it has no effect.
    command_->require_option(1, 2);
}

namespace {

struct NounArticles {
    int nouns = 0;
    int bare = 0;  // without an article
};

// A word list's Spanish that begins with an article is a noun that keeps it; one without is
// counted as a noun when the grammar tables know its Spanish or its English as one.
NounArticles countNounArticles(const std::vector<OwnWord>& words) {
    NounArticles counted;
    const GrammarTables* tables = GrammarTables::shared();
    for (const OwnWord& word : words) {
        const std::size_t space = word.spanish.find(' ');
        const std::string first = space == std::string::npos ? "" : word.spanish.substr(0, space);
        if (first == "el" || first == "la" || first == "El" || first == "La" || first == "los" || first == "las") {
            ++counted.nouns;
            continue;
        }
        bool noun = tables && !tables->translations(word.english, "noun").empty();
        if (tables)
            for (const EntryGrammar* entry : tables->entriesFor(word.spanish)) noun = noun || entry->isNoun();
        if (noun) {
            ++counted.nouns;
            ++counted.bare;
        }
    }
    return counted;
}

// What a word list brought, and how many of its nouns came without an article.
void sayImported(const std::string& file, const std::vector<OwnWord>& words, const WordListRead& list, int moved,
                 int added, std::ostream& out) {
    const int duplicates = list.duplicates + static_cast<int>(words.size()) - added;
    out << "Imported " << added << " word(s) from " << escapeControls(file) << "; skipped " << duplicates
        << " already known and " << list.badLines.size() << " bad line(s)";
    if (moved > 0) out << "; moved " << moved << " own word(s) imported before to the front of the new words";
    out << '\n';
    if (const NounArticles nouns = countNounArticles(words); nouns.nouns > 0)
        out << nouns.bare << " of the " << nouns.nouns << " imported nouns came without an article"
            << (nouns.bare > 0 ? " (the review takes them without one; write \"el girasol\" to be asked for it)" : "")
            << '\n';
}

}  // namespace

bool ImportCommand::selected() const { return command_->parsed(); }

int ImportCommand::run(const WallClock& clock, std::ostream& out, std::ostream& err) const {
    if (jsonFile_) return importHistory(out, err);
    // Reached when --first was the only thing given.
    if (!wordList_) {
        err << "lexivo import: name a word list FILE or --json FILE\n";
        return 2;
    }
    // The clock is read once, so every word of the list gets the same time.
    return importWordList(clock(), out, err);
}

int ImportCommand::importWordList(WallTime now, std::ostream& out, std::ostream& err) const {
    const auto text = readInput(*wordList_, kMaxWordListBytes, err);
    if (!text) return 1;
    // Own words imported before are known (kept as they are); --first moves them to the front.
    std::vector<std::string> earlier;
    const WordListRead list = readWordList(*text, [&earlier](std::string_view english) {
        if (spanishFor(english).empty()) return false;
        if (!inCatalogue(english)) earlier.emplace_back(english);
        return true;
    });
    for (const auto& line : list.badLines)
        err << "lexivo import: " << escapeControls(*wordList_) << ", " << line << '\n';
    auto store = openStore(err);
    if (!store) return 1;
    std::vector<OwnWord> words;
    for (const auto& pair : list.pairs) words.push_back({pair.english, pair.spanish, first_});
    SyncLedger ledger(*store);
    const Expected<int> moved = first_ ? ledger.putOwnWordsFirst(earlier) : Expected<int>(0);
    const Expected<int> added = moved.and_then([&](int) { return ledger.addOwnWords(words, now); });
    if (!added) {
        err << "lexivo import: cannot write the progress store: " << escapeControls(added.error().message) << '\n';
        return 1;
    }
    sayImported(*wordList_, words, list, *moved, *added, out);
    return 0;
}

int ImportCommand::importHistory(std::ostream& out, std::ostream& err) const {
    // Streamed: the file is read twice (its form and own words, then its events and fits) and merged in
    // batches, so that a history of millions of events never stands in memory whole. The store
    // is opened once the first pass found a history.
    std::unique_ptr<ProgressStore> store;
    std::optional<SyncLedger> ledger;
    std::optional<SyncLedger::Batches> batches;  // one transaction: all or none
    Expected<SyncLedger::Merged> merged;
    Expected<> written;  // the first failure of the store ends the merge: nothing of the file is kept
    int fits = 0;
    const HistoryStreamed history = streamHistoryJson(
        *jsonFile_,
        [&](std::vector<OwnWordMark>&& words) {
            store = openStore(err);
            if (!store) return;
            ledger.emplace(*store);
            batches.emplace(*ledger);
            written = batches->merge({}, {}, words);
        },
        [&](std::vector<SyncedEvent>&& events, std::vector<StarMark>&& marks) {
            if (batches && written) written = batches->merge(events, marks);
        });
    if (batches && written && history.problem.empty()) {
        // The file's memory model choices go in with its events, in the same transaction.
        for (const DeviceFit& f : history.fits) {
            const Expected<bool> fit = batches->mergeFit(f.fit, f.device);
            if (!fit) break;
            fits += *fit ? 1 : 0;
        }
        merged = batches->commit();
        // A newer choice of the file's schedules from now on.
        written =
            merged.and_then([&](const SyncLedger::Merged&) { return ledger->followLatestFit(); }).map([](bool) {});
    }
    if (!written) {
        err << "lexivo import: cannot write the progress store: " << escapeControls(written.error().message) << '\n';
        return 1;
    }
    if (!history.problem.empty()) {
        const bool said = history.problem.starts_with(':');
        err << "lexivo import: " << (said ? "" : "the file ") << escapeControls(*jsonFile_) << (said ? "" : " ")
            << escapeControls(history.problem) << '\n';
        return 1;
    }
    if (!store) return 1;  // openStore said why
    out << "Merged " << escapeControls(*jsonFile_) << ": " << merged->taken << " new event(s), " << merged->undone
        << " taken back, " << merged->marks << " star mark(s), " << merged->words << " own word(s)";
    if (fits > 0) out << ", " << fits << " memory model choice(s)";
    if (history.skipped > 0)
        out << "; skipped " << history.skipped << " entr" << (history.skipped == 1 ? "y" : "ies") << " (first "
            << escapeControls(history.firstSkipped) << ")";
    out << '\n';
    return 0;
}

}  // namespace lexivo
