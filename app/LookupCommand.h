#pragma once
// `lexivo lookup [TEXT...]`: looks each text up with the program's word search and prints, per
// query, the two texts the main screen's result labels would show ("<query><TAB><translation>"),
// then the same for every other English word of a Spanish word that matched (one line each,
// catalogue order), or a line saying that no catalogue word matches. Without
// TEXT it reads one query per line from standard input (a line of more than 64 KiB is reported
// and skipped, so that a stream without line ends is read in constant memory). Control characters of a query (ESC,
// BEL, NUL, a tab...) and backslashes are printed escaped (see escapeControls), never raw. Exit status: 0 when every
// query matched, 1 when one did not (an empty or ill-formed query included).

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace lexivo {

class LookupCommand {
public:
    // Registers the subcommand on the program's command line.
    explicit LookupCommand(CLI::App& app);

    bool selected() const;
    int run(std::istream& in, std::ostream& out, std::ostream& err) const;

private:
    // Prints the answer for one query; true when a catalogue word matched.
    static bool lookUp(std::string_view query, const std::string& where, std::ostream& out, std::ostream& err);

    CLI::App* command_;
    std::vector<std::string> texts_;
};

}  // namespace lexivo
