#include "ui/kit/FirstFrame.h"

#include <utility>
#include <vector>

namespace lexivo {
namespace {

struct Held {
    bool holding = false;
    std::vector<FirstFrame::Work> work;
};

Held& held() {
    static Held state;
    return state;
}

}  // namespace

void FirstFrame::hold() { held().holding = true; }

void FirstFrame::shown() {
    Held& state = held();
    state.holding = false;
    // Taken out first: a piece of work may ask for more, which then runs at once.
    const auto work = std::exchange(state.work, {});
    for (const auto& piece : work)
        if (piece) piece();
}

void FirstFrame::afterwards(Work work) {
    if (held().holding) held().work.push_back(std::move(work));
    else if (work) work();
}

bool FirstFrame::holding() { return held().holding; }

}  // namespace lexivo
