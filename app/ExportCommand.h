#pragma once
// `lexivo export --tsv FILE | --json FILE`. --tsv writes every word studied or starred as
// "English<TAB>Spanish<TAB>tags" (a noun with its article: "la casa"), the tab-separated form
// flash-card programs import; the tags are state:new|review, due:YYYY-MM-DD, stability:S,
// difficulty:D and starred when it is.
// --json writes the whole history (every event and star mark), which `lexivo import --json`
// merges back. Written atomically; exit status 0, 1 when the store or the file fails, 2 for a
// bad target.

#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace lexivo {

class ExportCommand {
public:
    explicit ExportCommand(CLI::App& app);

    bool selected() const;
    int run(std::ostream& out, std::ostream& err) const;

private:
    CLI::App* command_;
    std::optional<std::string> tsvFile_;
    std::optional<std::string> jsonFile_;
};

}  // namespace lexivo
