#pragma once
// `lexivo import [--first] FILE` reads a word list (English<TAB>Spanish a line, UTF-8, as
// flash-card and study-set programs export; see study/WordList) into the learner's own words:
// they join the review as new words after the catalogue's (before them with --first), the
// reports and the answer check. Bad lines are named by number and skipped; duplicates of
// catalogue words or earlier imports are skipped and counted.
// `lexivo import --json FILE` merges a history written by `lexivo export --json`, as a sync
// does (events not known taken by id, undone marks kept, the words they touch replayed in time
// order). Files are read bounded and must be regular files. Exit status 0; 1 when the file or
// the store cannot be used; 2 for a bad argument.

#include <iosfwd>
#include <optional>
#include <string>

#include "study/WallClock.h"

namespace CLI {
class App;
}

namespace lexivo {

class ImportCommand {
public:
    // The largest word list read: far more words than anyone studies.
    static constexpr std::size_t kMaxWordListBytes = std::size_t{64} * 1024 * 1024;

    explicit ImportCommand(CLI::App& app);

    bool selected() const;
    int run(const WallClock& clock, std::ostream& out, std::ostream& err) const;

private:
    int importWordList(WallTime now, std::ostream& out, std::ostream& err) const;
    int importHistory(std::ostream& out, std::ostream& err) const;

    CLI::App* command_;
    std::optional<std::string> wordList_;
    std::optional<std::string> jsonFile_;
    bool first_ = false;
};

}  // namespace lexivo
