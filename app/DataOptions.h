#pragma once
// `--data-dir DIR` (the store and the preferences under DIR instead of the XDG folders; the
// ad unit settings file is looked for there too) and `--verbose` (the system log mirrored to
// standard error).

#include <string>

namespace CLI {
class App;
}

namespace lexivo {

class DataOptions {
public:
    // Registers both options on the program's command line.
    explicit DataOptions(CLI::App& app);

    // Puts the parsed options into effect; call after parsing, before anything opens a file.
    void apply() const;

private:
    std::string dataDirectory_;
    bool verbose_ = false;
};

}  // namespace lexivo
