#pragma once
// `lexivo sync [--folder DIR]`: sets the sync folder (the preference syncFolder; the window
// then syncs at launch, when a panel closes and every minute) and makes one pass now: this
// machine's new events go to its log in DIR, the other machines' logs are merged into the
// store. Without --folder, the folder set before. Exit status 0; 1 when the pass fails; 2 for
// a folder that is not one, or no folder at all.

#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace lexivo {

class SyncCommand {
public:
    explicit SyncCommand(CLI::App& app);

    bool selected() const;
    int run(std::ostream& out, std::ostream& err) const;

private:
    CLI::App* command_;
    std::optional<std::string> folder_;
};

}  // namespace lexivo
