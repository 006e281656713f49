#pragma once
// `--data-dir DIR` (the store and the preferences under DIR instead of the XDG folders; the
// ad unit settings file is looked for there too) and `--verbose` (the system log mirrored to
// standard error). A data directory that is a file, or an empty name, is refused, whether it
// comes from --data-dir or from LEXIVO_DATA_DIR. Both are general options: they may stand before
// or after a subcommand's name.

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace lexivo {

class DataOptions {
public:
    // Registers both options on the program's command line.
    explicit DataOptions(CLI::App& app);

    // Registers them on every subcommand of `app` too, so that they may come after the
    // subcommand's name (`lexivo stats --data-dir DIR`) and its --help lists them. Call once
    // every subcommand is added.
    void addToSubcommands(CLI::App& app);

    // After parsing: why the data directory named by LEXIVO_DATA_DIR cannot be used (it is not
    // a folder), as --data-dir would refuse it, or nothing. --data-dir is checked while parsing.
    std::optional<std::string> problem() const;

    // Puts the parsed options into effect; call after parsing, before anything opens a file.
    void apply() const;

private:
    void addTo(CLI::App& command);

    std::optional<std::string> dataDirectory_;
    bool verbose_ = false;
};

}  // namespace lexivo
