#pragma once
// `lexivo optimize [--json] [--evaluate]`: fits the memory model's parameters to the learner's
// own reviews in the progress store of the data folder and keeps them when they predict those
// reviews better than the parameters in use ("log loss 0.3412 → 0.3287, RMSE 4.1 % → 2.2 %"),
// scheduling with them from then on. Fewer than 400 items keeps what is in use and says how
// many more reviews the fit needs. --evaluate only reports how well the parameters in use
// predict; --json prints the figures for scripts. Exit status 0, or 1 when the store cannot be
// read or the kept parameters cannot be written.

#include <iosfwd>

#include "study/WallClock.h"

namespace CLI {
class App;
}

namespace lexivo {

class OptimizeCommand {
public:
    explicit OptimizeCommand(CLI::App& app);

    bool selected() const;
    int run(const WallClock& clock, std::ostream& out, std::ostream& err) const;

private:
    CLI::App* command_;
    bool json_ = false;
    bool evaluateOnly_ = false;
};

}  // namespace lexivo
