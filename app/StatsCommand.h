#pragma once
// `lexivo stats [--json] [--plot FILE.png]`: what the learner has studied and what falls due,
// from the progress store of the data folder (--data-dir applies), as of the wall clock
// (LEXIVO_NOW applies). Without a store yet every number is zero. --json prints the numbers and
// every word's state for scripts; --plot draws reviews per day over the last 30 days and words
// falling due on each of the next 30 days. Exit status 0, or 1 when the store cannot be read
// or the chart cannot be written.

#include <iosfwd>
#include <optional>
#include <string>

#include "study/WallClock.h"

namespace CLI {
class App;
}

namespace lexivo {

struct ProgressSummary;

class StatsCommand {
public:
    explicit StatsCommand(CLI::App& app);

    bool selected() const;
    int run(const WallClock& clock, std::ostream& out, std::ostream& err) const;

private:
    CLI::App* command_;
    bool json_ = false;
    std::optional<std::string> plotFile_;
};

}  // namespace lexivo
